import { robustnessTable } from "./testing/robustness";

robustnessTable("blurred, and a phone's picture", [
  ["blurred σ 1 px", ["-gaussian-blur", "0x1"], "pgm", "read"],
  ["blurred σ 2 px", ["-gaussian-blur", "0x2"], "pgm", "read"],
  ["blurred σ 3 px", ["-gaussian-blur", "0x3"], "pgm", "report"],
  [
    "a phone's 2° turn, 3 % keystone, σ 1.5 blur and JPEG 70",
    [
      "-background",
      "white",
      "-rotate",
      "2",
      "-virtual-pixel",
      "white",
      "-distort",
      "Perspective",
      "0,0 %[fx:w*0.03],0  %[w],0 %[fx:w*0.97],0  0,%[h] 0,%[h]  %[w],%[h] %[w],%[h]",
      "-gaussian-blur",
      "0x1.5",
      "-quality",
      "70",
    ],
    "jpg",
    "read",
  ],
]);
