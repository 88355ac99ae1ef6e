// A program started with standard input, output or error closed would hand
// those descriptor numbers to the next files it opens: a print file could
// then receive error messages, and a command's pipe could be closed under
// it. Opening the missing ones on /dev/null first keeps 0-2 what they mean.
#pragma once

namespace textwin::terminal {

void open_missing_standard_streams();

}  // namespace textwin::terminal
