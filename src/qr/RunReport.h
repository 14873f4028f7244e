#pragma once

#include "qr/GenerationController.h"
#include "qr/RunTexts.h"

#include <QString>

namespace kodrix {

struct ClosingReport {
    QString text;
    bool problems = false; // records without a picture, or pictures that did not read back
};

// The completion message, then how many pictures read back exactly, the records without a
// picture and the pictures that did not read back, one line each with row, file name and
// reason.
ClosingReport closingReport(const RunOutcome &outcome);

} // namespace kodrix
