#pragma once

#include "data/base/tag_id.h"

/// One constant for each row of data/dict/attributes.tsv, under the row's name:
/// `tag::PatientsName`. That of a repeating group lies in the first group; `inGroup` gives the
/// others.
namespace zolpren::tag {

#include "data/dict/tag_constants.inc"

}  // namespace zolpren::tag
