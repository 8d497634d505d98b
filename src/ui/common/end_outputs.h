// The screen written to files: --screen-out and --image-out when any run has ended, and the headless
// script's snap step.
#pragma once
#include <string>

#include "platform/screen.h"

namespace sj {

// The text view of the screen (25 lines of UTF-8) into `path`. False when the file cannot be written.
bool write_screen_text(const Screen& screen, const std::string& path);

// --screen-out and --image-out of any run: the screen as text and as an image when the run has ended.
// A file that cannot be written is reported on standard error, and the result is false: the caller
// then turns a status of 0 into 2, since the run did not give what was asked.
// `image_scale` as --image-scale gives it: 0 the 640 x 200 bitmap, N the 4:3 picture of 640N x 480N.
bool write_end_outputs(const Screen& screen, const std::string& screen_out, const std::string& image_out,
                       int image_scale = 0);

}  // namespace sj
