#pragma once

// The element classes of all value representations but SQ, for code that holds attributes as
// members. Pixel Data has its own class in data/values/pixel.

#include "data/values/binary/binary_element.h"
#include "data/values/binary/switchable_binary_element.h"
#include "data/values/numbers/number_elements.h"
#include "data/values/text/date_time_elements.h"
#include "data/values/text/person_name_element.h"
#include "data/values/text/string_elements.h"
