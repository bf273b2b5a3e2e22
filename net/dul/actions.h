#pragma once

#include "net/dul/state_machine.h"

/// The actions of PS3.8 tables 9-6 to 9-9. One that writes enters its next state whether or not
/// the write succeeds; one that first has to understand a PDU stays where it is when it cannot.
namespace zolpren {

struct DulStep {
  const DulNetwork* network;
  DulAssociation& association;
  DulState next;
  const DulParameterBlock& parameters;
};

// Establishment.
StatusCondition DUL_actionAE1(const DulStep& step);
StatusCondition DUL_actionAE2(const DulStep& step);
StatusCondition DUL_actionAE3(const DulStep& step);
StatusCondition DUL_actionAE4(const DulStep& step);
StatusCondition DUL_actionAE5(const DulStep& step);
StatusCondition DUL_actionAE6(const DulStep& step);
StatusCondition DUL_actionAE7(const DulStep& step);
StatusCondition DUL_actionAE8(const DulStep& step);

// Data transfer.
StatusCondition DUL_actionDT1(const DulStep& step);
StatusCondition DT_2_IndicatePData(const DulStep& step);

// Release.
StatusCondition DUL_actionAR1(const DulStep& step);
StatusCondition DUL_actionAR2(const DulStep& step);
StatusCondition DUL_actionAR3(const DulStep& step);
StatusCondition DUL_actionAR4(const DulStep& step);
StatusCondition DUL_actionAR5(const DulStep& step);
StatusCondition DUL_actionAR6(const DulStep& step);
StatusCondition DUL_actionAR7(const DulStep& step);
StatusCondition DUL_actionAR8(const DulStep& step);
StatusCondition DUL_actionAR9(const DulStep& step);
StatusCondition DUL_actionAR10(const DulStep& step);

// Abort.
StatusCondition DUL_actionAA1(const DulStep& step);
StatusCondition DUL_actionAA2(const DulStep& step);
StatusCondition DUL_actionAA2Timeout(const DulStep& step);
StatusCondition DUL_actionAA3(const DulStep& step);
StatusCondition DUL_actionAA4(const DulStep& step);
StatusCondition DUL_actionAA5(const DulStep& step);
StatusCondition DUL_actionAA6(const DulStep& step);
StatusCondition DUL_actionAA7(const DulStep& step);
StatusCondition DUL_actionAA8(const DulStep& step);

}  // namespace zolpren
