import { robustnessTable } from "./testing/robustness";

robustnessTable("blurred", [
  ["blurred σ 1 px", ["-gaussian-blur", "0x1"], "pgm", "read"],
  ["blurred σ 2 px", ["-gaussian-blur", "0x2"], "pgm", "read"],
  ["blurred σ 3 px", ["-gaussian-blur", "0x3"], "pgm", "report"],
]);
