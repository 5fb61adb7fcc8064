import { robustnessTable } from "./testing/robustness";

robustnessTable("JPEG and noise", [
  ["JPEG quality 85", ["-quality", "85"], "jpg", "read"],
  ["JPEG quality 60", ["-quality", "60"], "jpg", "read"],
  ["JPEG quality 30", ["-quality", "30"], "jpg", "report"],
  ["with noise", ["-seed", "5", "-attenuate", "0.6", "+noise", "Gaussian"], "pgm", "read"],
]);
