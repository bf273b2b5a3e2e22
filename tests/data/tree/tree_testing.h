/*
 * Gathers the headers shared by the tree tests and adds short helpers that build a dataset from
 * bytes and read tags or text back out of it.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dict/tags.h"
#include "data/tree/dataset.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/encoded_bytes.h"
#include "tests/fixtures/every_vr.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::test {

inline DcmDataset datasetFrom(const std::string& bytes,
                              DcmXferSyntax xfer = XS_LittleEndianExplicit) {
  DcmDataset dataset;
  // Returning a value rules out ASSERT, so after a failed read the test goes on with whatever was
  // loaded.
  EXPECT_GOOD(readFromBytes(dataset, bytes, xfer));
  return dataset;
}

inline std::vector<DcmTagId> tagsIn(const DcmItem& item) {
  std::vector<DcmTagId> tags;
  for (const DcmElement& element : item) {
    tags.push_back(element.tag().id());
  }
  return tags;
}

/// The first text of that tag at any depth.
inline std::string textIn(const DcmItem& item, DcmTagId id) {
  PlainString value;
  // The condition is dropped, so a missing tag and an empty value look the same to the caller.
  item.findAllValuesString(id, value, true).ignore();
  return value.str();
}

}  // namespace zolpren::test
