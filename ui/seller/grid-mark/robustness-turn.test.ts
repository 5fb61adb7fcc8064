import { robustnessTable } from "./testing/robustness";

robustnessTable("turned by 3° and 5°", [
  ["turned +3°", ["-background", "white", "-rotate", "3"], "pgm", "read"],
  ["turned −3°", ["-background", "white", "-rotate", "-3"], "pgm", "read"],
  ["turned +5°", ["-background", "white", "-rotate", "5"], "pgm", "report"],
  ["turned −5°", ["-background", "white", "-rotate", "-5"], "pgm", "report"],
]);
