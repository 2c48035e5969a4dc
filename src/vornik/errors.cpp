/*
 * Adds traceback entries and raises the module's TypeErrors and lookup errors. add_traceback turns
 * a Site into an empty code object, cached per site for the process. It then puts a frame over the
 * module dict onto the pending exception. The other helpers format messages, look names up in
 * module globals and then builtins, and import a name from a module, falling back to sys.modules
 * for a submodule.
 */
#include "errors.hpp"

#include <frameobject.h>

#include <functional>
#include <map>
#include <string>

#include "module_state.hpp"

namespace vornik {

namespace {
// Sites are told apart by the addresses of their texts and their line.
struct SiteOrder {
    bool operator()(const Site& a, const Site& b) const {
        // std::less gives a total order on unrelated pointers, which the raw < operator does not
        // guarantee; equal texts at different addresses are distinct sites.
        const std::less<const char*> less;
        for (int i = 0; i < 3; ++i)
            if (a.parts[i] != b.parts[i]) return less(a.parts[i], b.parts[i]);
        if (a.line != b.line) return a.line < b.line;
        return less(a.file, b.file);
    }
};
// The map holds one reference per code object, and entries are never removed here.
std::map<Site, PyCodeObject*, SiteOrder> code_objects;

PyCodeObject* code_for(const Site& site) {
    auto found = code_objects.find(site);
    if (found != code_objects.end()) return found->second;
    std::string name;
    // Null parts are skipped, so parts "A", ".b" and null give the name "A.b".
    for (const char* part : site.parts)
        if (part) name += part;
    PyCodeObject* code = PyCode_NewEmpty(site.file, name.c_str(), site.line);
    if (code) code_objects.emplace(site, code);
    return code;
}
}  // namespace

void add_traceback(const Site& site) {
    // The pending exception is taken out so that making the code object and frame runs with no
    // error set. It is restored before PyTraceBack_Here, which attaches the frame to the current
    // exception.
    PyObject* pending = PyErr_GetRaisedException();
    PyCodeObject* code = code_for(site);
    PyFrameObject* frame = nullptr;
    // Before the module dict exists no frame is made, and the exception passes on without an
    // entry.
    if (code && module_state::dict) frame = PyFrame_New(PyThreadState_Get(), code, module_state::dict, nullptr);
    if (!frame) {
        // Making the entry failed: keep the original exception, drop the entry.
        PyErr_Clear();
        PyErr_SetRaisedException(pending);
        return;
    }
    PyErr_SetRaisedException(pending);
    PyTraceBack_Here(frame);
    Py_DECREF(frame);
}

void raise_with(PyObject* exception_class, PyObject* argument) {
    PyObject* exc = PyObject_CallOneArg(exception_class, argument);
    if (!exc) return;
    if (PyExceptionInstance_Check(exc)) {
        // The exception is raised with the instance's own type, so a class whose call returns a
        // subclass instance raises that subclass.
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exc)), exc);
    } else {
        PyErr_SetString(PyExc_TypeError, "exceptions must derive from BaseException");
    }
    Py_DECREF(exc);
}

PyObject* argument_text(PyObject* obj) {
    // An exact str is used as is, an exact int or float by repr, and anything else by format with
    // an empty spec.
    if (PyUnicode_CheckExact(obj)) return Py_NewRef(obj);
    if (PyLong_CheckExact(obj) || PyFloat_CheckExact(obj)) return PyObject_Repr(obj);
    return PyObject_Format(obj, k::empty_str);
}

void raise_dispatch(const Message& prefix, PyObject* arg) {
    PyObject* text = argument_text(arg);
    if (!text) return;
    PyObject* message = PyUnicode_Concat(prefix.get(), text);
    Py_DECREF(text);
    if (!message) return;
    // Raised through the cached TypeError builtin, which is called with the message.
    raise_with(builtin::TypeError, message);
    Py_DECREF(message);
}

void raise_argument_type(const char* name, PyTypeObject* expected, PyObject* given) {
    PyErr_Format(PyExc_TypeError, "Argument '%.200s' has incorrect type (expected %.200s, got %.200s)", name,
                 expected->tp_name, Py_TYPE(given)->tp_name);
}

bool check_tuple(PyObject* obj, bool none_allowed) {
    if (PyTuple_CheckExact(obj) || (none_allowed && obj == Py_None)) return true;
    PyErr_Format(PyExc_TypeError, "Expected %s, got %.200s", "tuple", Py_TYPE(obj)->tp_name);
    return false;
}

int refuse_property_deletion() {
    PyErr_SetString(PyExc_NotImplementedError, "__del__");
    return -1;
}

int refuse_item_deletion(PyTypeObject* type) {
    PyErr_Format(PyExc_NotImplementedError, "Subscript deletion not supported by %.200s", type->tp_name);
    return -1;
}

PyObject* global_lookup(PyObject* name) {
    // Module globals come first, then builtins attributes, as a global name lookup does. An error
    // from the dict lookup itself is returned without trying builtins.
    PyObject* value = PyDict_GetItemWithError(module_state::dict, name);
    if (value) return Py_NewRef(value);
    if (PyErr_Occurred()) return nullptr;
    value = PyObject_GetAttr(module_state::builtins, name);
    if (value) return value;
    if (PyErr_ExceptionMatches(PyExc_AttributeError)) {
        PyErr_Clear();
        PyErr_Format(PyExc_NameError, "name '%U' is not defined", name);
    }
    return nullptr;
}

PyObject* import_name(PyObject* module_name, PyObject* name) {
    PyObject* locals = PyDict_New();
    if (!locals) return nullptr;
    PyObject* fromlist = PyList_New(1);
    if (!fromlist) {
        Py_DECREF(locals);
        return nullptr;
    }
    // PyList_SET_ITEM takes over a reference, hence the new reference.
    PyList_SET_ITEM(fromlist, 0, Py_NewRef(name));
    // Level 0 is an absolute import; with a non-empty fromlist the call returns the named module
    // itself rather than its top-level package.
    PyObject* module = PyImport_ImportModuleLevelObject(module_name, module_state::dict, locals, fromlist, 0);
    Py_DECREF(fromlist);
    Py_DECREF(locals);
    if (!module) return nullptr;
    PyObject* value = PyObject_GetAttr(module, name);
    if (!value && PyErr_ExceptionMatches(PyExc_AttributeError)) {
        // A submodule not yet bound as an attribute: look in sys.modules.
        PyErr_Clear();
        PyObject* full = PyUnicode_FromFormat("%U%U%U", module_name, k::dot.get(), name);
        if (full) {
            value = PyDict_GetItemWithError(PyImport_GetModuleDict(), full);
            // The sys.modules entry is borrowed, so it is increfed before being returned.
            Py_XINCREF(value);
            Py_DECREF(full);
            if (!value && !PyErr_Occurred()) PyErr_Format(PyExc_ImportError, "cannot import name %S", name);
        }
    }
    Py_DECREF(module);
    return value;
}

}  // namespace vornik
