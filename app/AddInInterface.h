#ifndef WENDARO_ADDIN_INTERFACE_H
#define WENDARO_ADDIN_INTERFACE_H
/*
 * The add-in interface: what a shared library exports so that Wendaro can create its objects
 * by class name and call their members by name.
 *
 * A plain C interface, so that an add-in may be built with any compiler and without Qt,
 * and a member that an object lacks is an answer at run time (WDO_ADDIN_NO_MEMBER), not a
 * link error. Texts are NUL-terminated, in code page 1252.
 *
 * The library exports the four functions below (extern "C", default visibility). The host
 * calls WdoAddInApiVersion first and uses the library only when it returns
 * WDO_ADDIN_API_VERSION. WdoAddInCreate makes one object of the class (null when the library
 * does not know the class); WdoAddInDestroy ends it. WdoAddInInvoke calls one member:
 *   kind WDO_ADDIN_METHOD: a method with `argCount` text arguments;
 *   kind WDO_ADDIN_GET:    a readable property (no arguments); a Boolean reads "True" or
 *                          "False", an empty result counts as False.
 * It writes the result (or, on WDO_ADDIN_FAILED, the error's description) into `result`,
 * cut to `resultSize` - 1 characters and NUL-terminated.
 *
 * The host's services come with WdoAddInCreate and stay valid while the object lives. An
 * add-in that shows a window of its own with Qt is built against the host's Qt and hands
 * its QDialog to RunDialog, so that every modal window of the program runs the same way.
 */

#ifdef __cplusplus
extern "C" {
#endif

#define WDO_ADDIN_API_VERSION 1

#define WDO_ADDIN_METHOD 1
#define WDO_ADDIN_GET 2

#define WDO_ADDIN_OK 0
#define WDO_ADDIN_NO_MEMBER 1
#define WDO_ADDIN_FAILED 2

typedef struct WdoHostServices {
    int version; /* WDO_ADDIN_API_VERSION */
    /* One line in the program's debug log; level 0 information, 1 warning, 2 error, 3 debug. */
    void (*LogMessage)(const char* text, int level);
    /* A message box; buttons and answer are the usual numbers (vbYesNo 4, vbYes 6...). */
    int (*MessageBox)(const char* prompt, int buttons, const char* title);
    /* A value of a profile file, or with a null key the section's key names (with a null
       section the file's section names), each followed by a NUL. Copies at most size - 1
       characters and a NUL, and returns the number copied: an answer of size - 1 may be a
       cut text, to be asked for again with a larger buffer. With a null buffer or a size of
       0 nothing is copied and the whole text's length is returned. */
    int (*GetProfileValue)(const char* file, const char* section, const char* key,
                           const char* defaultValue, char* buffer, int size);
    /* Writes a value of a profile file (a null value removes the key); non-zero on success. */
    int (*WriteProfileValue)(const char* file, const char* section, const char* key,
                             const char* value);
    /* A string value of the machine's registry ("\HKEY_LOCAL_MACHINE\..."), copied and
       measured as GetProfileValue does; -1 when the key or the value is missing. */
    int (*GetRegistryValue)(const char* keyPath, const char* name, char* buffer, int size);
    /* Writes a string value, creating the key; 0 on success, else the registry's error. */
    int (*SetRegistryValue)(const char* keyPath, const char* name, const char* value);
    /* Shows a QDialog (passed as void*) modally through the program's dialog runner and
       returns 1 when it was accepted, 0 otherwise. */
    int (*RunDialog)(void* qDialog);
} WdoHostServices;

typedef int (*WdoAddInApiVersionFn)(void);
typedef void* (*WdoAddInCreateFn)(const char* className, const WdoHostServices* host);
typedef void (*WdoAddInDestroyFn)(void* object);
typedef int (*WdoAddInInvokeFn)(void* object, const char* member, int kind, const char* const* args,
                                int argCount, char* result, int resultSize);

#ifdef __cplusplus
}
#endif

#endif /* WENDARO_ADDIN_INTERFACE_H */
