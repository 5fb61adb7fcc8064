import { describe, expect, it } from "vitest";
import stored from "./testing/golden.json";
import { goldenChanges, jacketGolden } from "./testing/golden";

describe("the jacket's golden record", () => {
  it("drafts every size at its defaults as golden.json has it (update-golden.ts writes it again)", async () => {
    const current = await jacketGolden();
    expect(goldenChanges(stored, current)).toEqual([]);
    expect(current).toEqual(stored);
  });
});
