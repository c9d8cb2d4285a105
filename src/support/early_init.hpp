// Namespace-scope constants are defined once, in a source file, instead of as
// inline variables in their headers: an inline variable of class type adds its
// guarded initialisation to every translation unit that includes the header,
// and every start ran all of those copies. Defined once, a constant is
// initialised once; this attribute keeps what the inline form guaranteed, that
// it is ready before any other file's static initialisers may read it.
#pragma once

#define QUARN_EARLY_INIT [[gnu::init_priority(101)]]
