// Lets node load modules that import assets the bundler's way ("…?url"):
// each such import answers its file's address. For benchmarks that reach
// code importing fonts or pictures that way.
import { register } from "node:module";

register("./url-imports-hooks.mjs", import.meta.url);
