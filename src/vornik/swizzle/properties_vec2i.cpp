/*
 * Instantiates the property table of the two-dimensional int vector class.
 */
#include "properties.hpp"

namespace vornik::vec {
template PyGetSetDef* properties<2, py_int>();
}
