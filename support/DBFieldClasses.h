// DBFieldClasses: makes the data-access layer's field classes known to the class registry
// by name while the module is loaded, so that stored descriptions and code that creates a
// field class from its name find them. The 7.0 build has no such unit.
#pragma once

#if KV_BUILD != 70

// Registers the 26 field classes in one call (classes already registered are accepted).
void RegisterFieldClasses();
// Removes the same 26 classes from the registry in one call.
void UnregisterFieldClasses();

// The unit's initialisation and finalisation, with the per-unit initialisation count: the
// first initialisation registers, the finalisation that brings the count back to 0
// unregisters. The module's load and unload run them once each.
void DBFieldClassesInitialization();
void DBFieldClassesFinalization();
int DBFieldClassesInitCount();

#endif
