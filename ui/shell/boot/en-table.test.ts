import { describe, expect, it } from "vitest";
import { CONSTRUCTION_LABELS_EN } from "../text";
import { EN_TABLE } from "./en-table";

describe("the English table", () => {
  it("holds only dotted lowerCamelCase keys", () => {
    const keyPattern = /^[a-z][a-zA-Z0-9]*(\.[a-zA-Z0-9][a-zA-Z0-9-]*)+$/;
    expect(Object.keys(EN_TABLE).filter((k) => !keyPattern.test(k))).toEqual([]);
  });

  it("holds the eighteen construction labels", () => {
    expect(Object.keys(CONSTRUCTION_LABELS_EN)).toHaveLength(18);
    expect(EN_TABLE["construction.fold"]).toBe("Fold here — visible face");
    expect(EN_TABLE["construction.start.start"]).toBe("Start here");
  });
});
