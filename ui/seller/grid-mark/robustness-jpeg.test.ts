import { robustnessTable } from "./testing/robustness";

robustnessTable("JPEG and noise", [
  ["JPEG quality 85", ["-quality", "85"], "jpg", "read"],
  ["JPEG quality 60", ["-quality", "60"], "jpg", "read"],
  ["JPEG quality 30", ["-quality", "30"], "jpg", "report"],
  // ImageMagick's noise for a seed differs with its thread count: one thread makes it the same everywhere.
  ["with noise", ["-limit", "thread", "1", "-seed", "5", "-attenuate", "0.6", "+noise", "Gaussian"], "pgm", "read"],
]);
