/*
 * Instantiates the property table of the four-dimensional int vector class.
 */
#include "properties.hpp"

namespace vornik::vec {
template PyGetSetDef* properties<4, py_int>();
}
