/*
 * Builds small trees in memory or from encoded bytes and checks how items, sequences and elements
 * keep order, ownership and values through inserting, searching, walking, removing and assigning.
 * Many tests share one nested dataset whose codes show by their text where a search has arrived.
 * Further tests use the typed getters and setters, which find or create elements by tag, and the
 * factory that picks an element class from tag, VR and length.
 */
#include "data/tree/element_factory.h"
#include "data/values/elements.h"
#include "data/values/pixel/pixel_data_element.h"
#include "tests/data/tree/tree_testing.h"

namespace zolpren::test {
namespace {

using namespace encoded;
using ::testing::ElementsAre;

constexpr DcmTagId kSequence = tag::ReferencedImageSequence;

std::string code(const std::string& value) { return element(tag::CodeValue, "SH", value); }

/// Codes "00" to "33" in depth-first order, around an empty item and an empty sequence.
DcmDataset nestedCodes() {
  const std::string inner = element(kSequence, "SQ", item(code("22")));
  // The top level has four elements: code "00", an empty sequence, the main sequence and the
  // patient ID. The main sequence has three items: the first holds "11" and an inner sequence with
  // "22", the second is empty, the third holds "33". The depths and counts expected by the tests
  // follow from this shape.
  return datasetFrom(
      code("00") + element(tag::ReferencedStudySequence, "SQ", "") +
      element(kSequence, "SQ", item(code("11") + inner) + item("") + item(code("33"))) +
      element(tag::PatientID, "LO", "ID"));
}

// Adds the first code found in each item. A code nested below another one does not show, and an
// item without a code adds nothing, so the main sequence of nestedCodes() gives "1133".
std::string codesOf(const DcmSequenceOfItems& sequence) {
  std::string codes;
  for (const DcmItem& entry : sequence) {
    codes += textIn(entry, tag::CodeValue);
  }
  return codes;
}

TEST(Item, KeepsItsElementsInTagOrderAndEachTagOnce) {
  const CapturedConsole console;
  DcmItem entry;
  ASSERT_GOOD(entry.insert(newElementForTagOrNull(tag::PatientID), false, true));
  ASSERT_GOOD(entry.insert(newElementForTagOrNull(tag::SOPClassUID), false, true));
  // Modality also sorts before PatientID, but this call leaves out the third argument, so only the
  // earlier SOPClassUID causes a warning.
  ASSERT_GOOD(entry.insert(newElementForTagOrNull(tag::Modality)));
  EXPECT_EQ(console.errors(),
            "DcmItem: Dataset not in ascending tag order, at element (0008,0016)\n");
  EXPECT_EQ(entry.insert(nullptr), DcmCondIllegalCall);

  std::unique_ptr<DcmElement> second = newElementForTagOrNull(tag::Modality);
  const DcmElement* address = second.get();
  // A refused insert leaves the element with the caller, which is why the same pointer can be
  // offered again on the next line. There the second argument allows replacing, and the new
  // element takes the old one's place at index 1.
  EXPECT_EQ(entry.insert(std::move(second)), DcmCondDoubledTag);
  ASSERT_GOOD(entry.insert(std::move(second), true));
  EXPECT_EQ(entry.elementAt(1), address);
  EXPECT_THAT(tagsIn(entry), ElementsAre(tag::SOPClassUID, tag::Modality, tag::PatientID));

  // Removal by reference goes by identity and not by tag: another Modality element removes
  // nothing. The next call passes the stored element and gets ownership back; it is destroyed at
  // the end of that statement, so the address must not be followed afterwards.
  EXPECT_EQ(entry.remove(*newElementForTagOrNull(tag::Modality)), nullptr);
  EXPECT_EQ(entry.remove(*address).get(), address);
  EXPECT_EQ(entry.remove(tag::Modality), nullptr);
  EXPECT_EQ(entry.errorCondition(), DcmCondTagNotFound);
  EXPECT_EQ(entry.remove(2), nullptr);
  EXPECT_EQ(entry.remove(0)->tag(), tag::SOPClassUID);
  EXPECT_THAT(tagsIn(entry), ElementsAre(tag::PatientID));
}

TEST(Item, ASearchContinuesDepthFirstWithThePathOnTheStack) {
  const DcmDataset dataset = nestedCodes();
  DcmNodeStack stack;
  std::string visits;
  // The stack carries the position from one call to the next. It holds the path below the dataset:
  // 1 for a top element, 3 for sequence, item and element, 5 for the code inside the inner
  // sequence.
  while (dataset.findTag(tag::CodeValue, stack, searchContinue).good()) {
    visits += concat(nodeCast<DcmElement>(stack.topNode())->text(), '@', stack.depth(), ' ').view();
    // Other searches in between must not disturb this one.
    EXPECT_TRUE(dataset.containsTag(tag::PatientID, true));
  }
  EXPECT_EQ(visits, "00@1 11@3 22@5 33@3 ");

  DcmNodeStack sequences;
  ASSERT_GOOD(dataset.findAllElements(kSequence, sequences));
  EXPECT_EQ(sequences.depth(), 2U);

  // The last argument keeps the search on the top level. Continuing from a sequence without
  // entering it is refused and leaves the stack as it was, so the search from the stack top starts
  // inside that sequence and finds "11", not "00".
  ASSERT_GOOD(dataset.findTag(kSequence, stack, searchFromStart, false));
  EXPECT_EQ(dataset.findTag(kSequence, stack, searchContinue, false), DcmCondIllegalCall);
  ASSERT_GOOD(dataset.findTag(tag::CodeValue, stack, searchFromStackTop));
  EXPECT_EQ(nodeCast<DcmElement>(stack.topNode())->text(), "11");
}

TEST(Item, AWalkVisitsEveryNodeOrOneLevel) {
  DcmDataset dataset = nestedCodes();
  DcmNodeStack stack;
  std::vector<uint32_t> depths;
  while (dataset.stepNext(stack, true).good()) {
    // Here the stack also holds the dataset at its bottom, hence the subtraction. Top elements
    // give 1, items of the main sequence 2, and the innermost code 5.
    depths.push_back(stack.depth() - 1);
  }
  EXPECT_THAT(depths, ElementsAre(1, 1, 1, 2, 3, 3, 4, 5, 2, 2, 3, 1));
  EXPECT_EQ(dataset.errorCondition(), DcmCondTagNotFound);

  uint32_t siblings = 0;
  // Only the first call may descend, from the dataset to its first element; the later ones pass
  // false and move along that level. The stack of the finished walk serves again and starts from
  // the top.
  for (bool first = true; dataset.stepNext(stack, first).good(); first = false) {
    ++siblings;
  }
  EXPECT_EQ(siblings, 4U);
  EXPECT_EQ(dataset.errorCondition(), DcmCondSequenceEnd);
}

TEST(Item, RemovesOneOccurrenceOrAll) {
  DcmDataset dataset = nestedCodes();
  // By default only the top level is searched, so the second call fails although nested codes
  // remain. With the third argument set, one nested code goes, "11", which leaves "22" as the
  // first. With the second argument set, the remaining ones go together.
  ASSERT_GOOD(dataset.removeAndDeleteElement(tag::CodeValue));
  EXPECT_EQ(dataset.removeAndDeleteElement(tag::CodeValue), DcmCondTagNotFound);
  ASSERT_GOOD(dataset.removeAndDeleteElement(tag::CodeValue, false, true));
  EXPECT_EQ(textIn(dataset, tag::CodeValue), "22");
  ASSERT_GOOD(dataset.removeAndDeleteElement(tag::CodeValue, true));
  EXPECT_FALSE(dataset.containsTag(tag::CodeValue, true));
}

TEST(Item, AssignmentIsDeepAndSurvivesAliasing) {
  DcmItem copy = nestedCodes();
  const DcmItem original = copy;
  const DcmItem* nested = nullptr;
  ASSERT_GOOD(copy.findSequenceItem(kSequence, nested));
  // The source lies inside the target, so its content has to be copied before the target's old
  // elements are destroyed. The pointer is dead afterwards. The self-assignment that follows must
  // leave the content alone too.
  copy = *nested;
  copy = std::as_const(copy);
  EXPECT_EQ(textIn(copy, tag::CodeValue), "11");
  EXPECT_EQ(codesOf(*original.find<DcmSequenceOfItems>(kSequence)), "1133");
}

TEST(Item, ValidationReachesNestedValuesAndErrorsCanBeCollected) {
  // The VR SH allows 16 characters, so 18 are too many. The single path has four nodes, namely
  // dataset, sequence, item and code, which is the number of errors collected.
  DcmDataset dataset = datasetFrom(element(kSequence, "SQ", item(code(std::string(18, 'x')))));
  EXPECT_EQ(dataset.validateValue(), DcmCondCorruptedData);
  DcmNodeStack faulty;
  EXPECT_EQ(dataset.collectErrors(faulty), DcmCondCorruptedData);
  EXPECT_EQ(faulty.depth(), 4U);
  // With true, the call still returns the error it met but corrects the value as well, so the
  // plain validation after it succeeds.
  EXPECT_EQ(dataset.validateValue(true), DcmCondCorruptedData);
  EXPECT_GOOD(dataset.validateValue());
}

TEST(Sequence, InsertsAndRemovesByPosition) {
  const auto itemWith = [](std::string_view value) {
    auto entry = std::make_unique<DcmItem>();
    // An ASSERT macro returns without a value, which a lambda that returns a pointer cannot do, so
    // EXPECT is used here.
    EXPECT_GOOD(entry->setElementString(tag::CodeValue, value));
    return entry;
  };
  DcmSequenceOfItems sequence(kSequence);
  ASSERT_GOOD(sequence.appendItem(itemWith("c")));
  ASSERT_GOOD(sequence.prependItem(itemWith("a")));
  // Position 5 lies past the end, so "f" goes last: a, c, f. Inserting before 1 gives a, b, c, f.
  // The next call inserts after position 2 by default, giving a, b, c, d, f. The cursor stays on
  // "d", so "e" follows it; another insert in between would move it.
  ASSERT_GOOD(sequence.insert(itemWith("f"), 5, true));
  ASSERT_GOOD(sequence.insert(itemWith("b"), 1, true));
  ASSERT_GOOD(sequence.insert(itemWith("d"), 2));
  ASSERT_GOOD(sequence.insertAtCursor(itemWith("e")));
  EXPECT_EQ(sequence.appendItem(nullptr), DcmCondIllegalCall);
  EXPECT_EQ(codesOf(sequence), "abcdef");

  EXPECT_NE(sequence.remove(1), nullptr);
  EXPECT_NE(sequence.remove(*sequence.itemAt(3)), nullptr);
  EXPECT_EQ(sequence.remove(DcmItem()), nullptr);
  EXPECT_EQ(sequence.itemAt(4), nullptr);
  EXPECT_EQ(codesOf(sequence), "acdf");
}

TEST(TypedAccess, FindsAndObtainsItemsByNumber) {
  DcmItem entry;
  DcmItem* found = nullptr;
  EXPECT_EQ(entry.findSequenceItem(kSequence, found), DcmCondTagNotFound);
  ASSERT_GOOD(entry.addEmptyElement(kSequence));
  EXPECT_EQ(entry.findSequenceItem(kSequence, found, DcmItem::kLastItem), StatusIllegalParameter);
  EXPECT_FALSE(entry.containsTagWithValue(kSequence));
  // The empty sequence has to go, because the first step below is meant to create the sequence
  // itself.
  ASSERT_GOOD(entry.removeAndDeleteElement(kSequence));

  const struct {
    int32_t number;
    uint32_t index;
    uint32_t count;
  } steps[] = {
      {2, 2, 3}, {0, 0, 3}, {DcmItem::kLastItem, 2, 3}, {3, 3, 4}, {DcmItem::kNewItem, 4, 5}};
  // The steps build on each other. Number 2 in a missing sequence creates items 0 to 2, numbers
  // that exist are returned without growth, number 3 adds the one item that is missing, and
  // kNewItem appends a fifth.
  for (const auto& [number, index, count] : steps) {
    ASSERT_GOOD(entry.obtainSequenceItem(kSequence, found, number));
    EXPECT_EQ(found, entry.find<DcmSequenceOfItems>(kSequence)->itemAt(index));
    EXPECT_EQ(entry.find<DcmSequenceOfItems>(kSequence)->count(), count);
  }
  EXPECT_TRUE(entry.containsTagWithValue(kSequence));
  EXPECT_EQ(entry.findSequenceItem(kSequence, found, 5), StatusIllegalParameter);
  EXPECT_EQ(found, nullptr);
}

TEST(TypedAccess, AFailureClearsTheOutput) {
  const DcmDataset dataset = datasetFrom(everyVRDataset());
  PlainString text = "old";
  EXPECT_EQ(dataset.findValueString(tag::ImageType, text, 2), StatusIllegalParameter);
  EXPECT_EQ(text, "");

  double number = 1;
  EXPECT_TRUE(dataset.findValueF64({0x0018, 0x0050}, number, 1).bad());
  EXPECT_EQ(number, 0);

  std::span<const uint16_t> words;
  // Filled by a success first, so that the empty span after the failed call shows that it was
  // cleared. The text and the number above start with values for the same reason.
  ASSERT_GOOD(dataset.findArrayU16(tag::PixelData, words));
  EXPECT_THAT(words, ElementsAre(0x0102, 0x0304, 0xA0B0));
  EXPECT_EQ(dataset.findArrayU16(tag::PatientsName, words), DcmCondIllegalCall);
  EXPECT_TRUE(words.empty());

  const DcmElement* found = nullptr;
  EXPECT_EQ(dataset.findElement(tag::CodeValue, found), DcmCondTagNotFound);
  EXPECT_EQ(dataset.findElement(tag::Item, found, true), DcmCondInvalidVR);
}

TEST(TypedAccess, ReadsEveryIntegerVRAsLong) {
  const DcmDataset dataset = datasetFrom(everyVRDataset());
  // The entries cover the VRs IS, US, SS, SL and UL. A decimal string is refused below, and the
  // output then becomes 0.
  const std::pair<DcmTagId, int32_t> expected[] = {
      {tag::InstanceNumber, 12},      {tag::Rows, 0x0102},
      {{0x0018, 0x9219}, -5},         {{0x0018, 0x6020}, -2},
      {{0x0018, 0x6018}, 0x01020304},
  };
  int32_t value = 0;
  for (const auto& [id, number] : expected) {
    EXPECT_GOOD(dataset.findValueAsLong(id, value));
    EXPECT_EQ(value, number);
  }
  EXPECT_EQ(dataset.findValueAsLong({0x0018, 0x0050}, value), DcmCondIllegalCall);
  EXPECT_EQ(value, 0);
}

TEST(TypedAccess, SettersSettleAnOpenVRAndRefuseAWrongOne) {
  constexpr DcmTagId kSmallest(0x0028, 0x0106);
  constexpr DcmTagId kLargest(0x0028, 0x0107);
  const uint8_t bytes[] = {1, 2, 3};
  const uint16_t words[] = {0x0018, 0x1063};

  DcmDataset dataset;
  // The called setter decides a VR that the dictionary leaves open: S16 gives SS, U16 gives US or
  // OW, and U8 gives OB. For an attribute tag, the two words are group and element.
  ASSERT_GOOD(dataset.setElementArrayU16(DcmTagId(0x0028, 0x0009), words));
  ASSERT_GOOD(dataset.setElementS16(kSmallest, -1));
  ASSERT_GOOD(dataset.setElementU16(kLargest, 9));
  ASSERT_GOOD(dataset.setElementArrayU16(tag::OverlayData, words));
  ASSERT_GOOD(dataset.setElementArrayU8(tag::PixelData, bytes));

  // The fourth argument forbids replacing, so the value 9 stays. None of the refused calls may
  // leave an element behind; the byte comparison below would show Rows or a sequence.
  EXPECT_EQ(dataset.setElementU16(kLargest, 1, 0, false), DcmCondDoubledTag);
  EXPECT_EQ(dataset.setElementText(tag::Rows, "1\\x"), DcmCondCorruptedData);
  EXPECT_EQ(dataset.setElementText(kSequence, "1"), DcmCondIllegalCall);
  EXPECT_EQ(dataset.setElementString(tag::Rows, "1"), DcmCondIllegalCall);
  EXPECT_EQ(dataset.setElementU32(tag::Rows, 1), DcmCondIllegalCall);
  EXPECT_EQ(dataset.addEmptyElement(tag::Rows), DcmCondIllegalCall);

  const std::string pair = u16(0x0018) + u16(0x1063);
  EXPECT_EQ(bytesWrittenBy(dataset),
            element({0x0028, 0x0009}, "AT", pair) + element(kSmallest, "SS", u16(0xFFFF)) +
                element(kLargest, "US", u16(9)) + element(tag::OverlayData, "OW", pair) +
                element(tag::PixelData, "OB", u32(0x00030201)));
  EXPECT_NE(dataset.find<DcmPixelDataElement>(tag::PixelData), nullptr);
}

TEST(ElementFactory, ChoosesTheClassByTagAndLengthToo) {
  const struct {
    DcmTagDescriptor tag;
    uint32_t length;
    DcmVRKind kind;
  } cases[] = {
      {{tag::PixelData, EVR_OB}, 0, EVR_PixelData},
      {{0x601E, 0x3000, EVR_OW}, 0, EVR_OverlayData},
      {{0x6020, 0x3000, EVR_OW}, 0, EVR_OW},
      {{0x0004, 0x1400, EVR_UL}, 4, EVR_up},
      {{0x0009, 0x1001, EVR_OB}, kUndefinedLength, EVR_SQ},
      {{0x0009, 0x1001, EVR_xs}, 2, EVR_US},
  };
  for (const auto& [descriptor, length, kind] : cases) {
    EXPECT_EQ(newElementForTagOrNull(descriptor, length)->kind(), kind) << descriptor;
  }
  EXPECT_EQ(newElementForTagOrNull(tag::Item), nullptr);
}

TEST(Element, HandsItsValueOver) {
  DcmUShortElement rows(tag::Rows);
  ASSERT_GOOD(rows.setValueText("1\\2"));
  const uint8_t* address = rows.valueInByteOrder();
  Buffer value;
  // With true, the caller gets a copy and the element keeps its buffer, as the unchanged address
  // shows. The second call hands over that very buffer and leaves the element empty.
  ASSERT_GOOD(rows.detachValue(value, true));
  EXPECT_EQ(rows.valueInByteOrder(), address);
  ASSERT_GOOD(rows.detachValue(value));
  EXPECT_EQ(value.as<uint8_t>().data(), address);
  EXPECT_THAT(value.as<uint16_t>(), ElementsAre(1, 2));
  EXPECT_TRUE(rows.isEmpty());
}

}  // namespace
}  // namespace zolpren::test
