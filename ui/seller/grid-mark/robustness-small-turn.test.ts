import { robustnessTable } from "./testing/robustness";

robustnessTable("turned by 1°", [
  ["turned +1°", ["-background", "white", "-rotate", "1"], "pgm", "read"],
  ["turned −1°", ["-background", "white", "-rotate", "-1"], "pgm", "read"],
]);
