import { robustnessTable } from "./testing/robustness";

robustnessTable("scaled and turned by up to 1°", [
  ["as drawn", [], "pgm", "read"],
  ["scaled to 75 %", ["-resize", "75%"], "pgm", "read"],
  ["scaled to 150 %", ["-resize", "150%"], "pgm", "read"],
  ["scaled to 50 %", ["-resize", "50%"], "pgm", "report"],
  ["turned +1°", ["-background", "white", "-rotate", "1"], "pgm", "read"],
  ["turned −1°", ["-background", "white", "-rotate", "-1"], "pgm", "read"],
]);
