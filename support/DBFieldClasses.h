// DBFieldClasses: makes the data-access layer's field classes known to the class registry
// by name while the module is loaded, so that stored descriptions and code that creates a
// field class from its name find them. The 7.0 build has no such unit (cmake/Module.cmake).
#pragma once

// Registers the 26 field classes in one call (classes already registered are accepted).
void RegisterFieldClasses();
// Removes the same 26 classes from the registry in one call.
void UnregisterFieldClasses();

// The unit's initialisation and finalisation, with the per-unit initialisation count: the
// first initialisation registers, the finalisation that brings the count back to 0
// unregisters. The library's main block runs them once each, at load and at unload.
void DBFieldClassesInitialization();
void DBFieldClassesFinalization();
int DBFieldClassesInitCount();
