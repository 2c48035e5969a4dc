/*
 * Instantiates the property table of the three-dimensional int vector class.
 */
#include "properties.hpp"

namespace vornik::vec {
template PyGetSetDef* properties<3, py_int>();
}
