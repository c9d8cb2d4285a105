#pragma once

// The whole of the plug-in's vocabulary: fixed names and usage fragments,
// fixed choice lists and samples, the text builders and the translated tables.
#include "plugin/constant/builders.hpp"
#include "plugin/constant/choices.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/constant/tables.hpp"
