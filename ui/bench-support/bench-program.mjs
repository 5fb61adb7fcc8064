// The bench-only program: the real program's shell serving a benchmark page
// instead of the interface, built (a release build without tests) from a
// source tree into a folder of its own. It loads ONNX Runtime and the
// product's models from the tree's fetched copies, as the program itself does.
import { execFileSync } from "node:child_process";
import { join } from "node:path";

/** Configures and builds `marrowlace_bench_render` of `tree` in `build`, serving `pages`. */
export function buildBenchProgram({ tree, build, pages }) {
  const quiet = { stdio: ["ignore", "ignore", "inherit"] };
  execFileSync(
    "cmake",
    [
      "-S",
      tree,
      "-B",
      build,
      "-G",
      "Ninja",
      "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
      "-DMARROWLACE_BUILD_TESTS=OFF",
      `-DMARROWLACE_ONNXRUNTIME_DIR=${join(tree, "build", "onnxruntime")}`,
      `-DMARROWLACE_U2NETP_SOURCE=${join(tree, "build", "u2netp")}`,
      `-DMARROWLACE_UPSCALER_SOURCE=${join(tree, "build", "esrgan-slim")}`,
      `-DMARROWLACE_PPOCR_SOURCE=${join(tree, "build", "ppocr")}`,
      `-DMARROWLACE_BLAZEFACE_SOURCE=${join(tree, "build", "blazeface", "face_detection_front_128x128_barracuda.onnx")}`,
      `-DMARROWLACE_BENCH_RENDER_PAGES=${pages}`,
    ],
    quiet,
  );
  execFileSync("cmake", ["--build", build, "--target", "marrowlace_bench_render"], quiet);
}
