#pragma once
// Stand-ins of the AI tools' models, with the manifest's tensor names and
// shapes, for tests and the tests-only program.

#include <string>
#include <vector>

#include "models/runtime/onnx_writer.h"

namespace marrowlace::ai::testing {

// The encoder: [1, 3, 1024, 1024] → [1, 256, 64, 64] by a 16 × 16 average
// and a 1 × 1 convolution; channel 0 is the mean of the three planes.
models::Bytes select_encoder_stand_in(const std::string& input, const std::string& output);

// The decoder, given the six input and three output names: the mask logit of
// a pixel is `near` − |c − c₀|, c being channel 0 of the embedding cell under
// the pixel and c₀ its value under the first point, at the size that
// orig_im_size gives; the quality score is `score` whatever the prompt.
models::Bytes select_decoder_stand_in(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs,
                                      float near, float score);

// Object removal, given the two input names: (image × (1 − mask) + blurred
// image × mask) × 255, the blur a 5 × 5 average; [1, 3, 512, 512] and
// [1, 1, 512, 512] → [1, 3, 512, 512].
models::Bytes remove_stand_in(const std::vector<std::string>& inputs, const std::string& output);

// Upscaling: each value repeated 4 × 4 (Resize ×4, nearest), any size.
models::Bytes upscale_stand_in(const std::string& input, const std::string& output);

// Outlining: the sigmoid of the summed absolute Sobel gradients of the
// three planes (÷ 192), less 4: flat areas answer about 0.02, a step of
// 255 about 1. [1, 3, H, W] → [1, 1, H, W].
models::Bytes outline_stand_in(const std::string& input, const std::string& output);

}  // namespace marrowlace::ai::testing
