import { describe, expect, it } from "vitest";
import { isCoreError } from "../../document";
import {
  back,
  clampIndex,
  donePercent,
  goTo,
  isComplete,
  newProgress,
  next,
  position,
  remap,
  reset,
  retotal,
  setDone,
  type ProgressRecord,
} from "./record";

const rec = (total: number, done: number[] = [], current: number | null = null): ProgressRecord => ({
  unit: "rows",
  total,
  current,
  done,
  updatedAt: 1,
});

describe("progress records", () => {
  it.each([
    [-1, "progress total must be an integer 0…20000 (got -1)."],
    [20_001, "progress total must be an integer 0…20000 (got 20001)."],
    [2.5, "progress total must be an integer 0…20000 (got 2.5)."],
  ])("refuses the total %s", (total, message) => {
    let caught: unknown;
    try {
      newProgress("rows", total);
    } catch (error) {
      caught = error;
    }
    expect(isCoreError(caught, "INVALID_ARGUMENT")).toBe(true);
    expect((caught as Error).message).toBe(message);
    expect(() => retotal(rec(3), total)).toThrow(message);
  });

  it.each([
    ["non-integer", 1.5, 10, null],
    ["empty total", 3, 0, null],
    ["below", -4, 10, 0],
    ["above", 40, 10, 9],
    ["inside", 4, 10, 4],
  ])("clampIndex %s", (_case, index, total, expected) => {
    expect(clampIndex(index, total)).toBe(expected);
  });

  it.each([
    ["no rows", rec(0), null],
    ["current wins", rec(5, [0, 1, 2], 1), 1],
    ["first not done", rec(5, [0, 1, 3]), 2],
    ["all done stays on the last", rec(3, [0, 1, 2]), 2],
  ])("position: %s", (_case, record, expected) => {
    expect(position(record)).toBe(expected);
  });

  it("next marks the position and moves on, staying on the last row", () => {
    const first = next(rec(3), 5);
    expect(first).toMatchObject({ done: [0], current: 1, updatedAt: 5 });
    const last = next(next(first));
    expect(last).toMatchObject({ done: [0, 1, 2], current: 2 });
    expect(isComplete(last)).toBe(true);
    expect(next(last)).toBe(last);
  });

  it("back unmarks a done position in place, or steps back over one not done", () => {
    expect(back(rec(5, [0, 1, 2], 2))).toMatchObject({ current: 2, done: [0, 1] });
    expect(back(rec(5, [0, 1], 2))).toMatchObject({ current: 1, done: [0] });
    expect(back(rec(5, [], 0))).toMatchObject({ current: 0, done: [] });
  });

  it("answers the same record when nothing changes", () => {
    const record = rec(5, [1, 3], 2);
    expect(goTo(record, 2)).toBe(record);
    expect(goTo(record, 99).current).toBe(4);
    expect(setDone(record, 3, true)).toBe(record);
    expect(setDone(record, 2, false)).toBe(record);
    const empty = rec(5);
    expect(reset(empty)).toBe(empty);
    expect(retotal(record, 5)).toBe(record);
    expect(remap(record, (i) => i, 5)).toBe(record);
  });

  it("keeps the done list sorted and distinct", () => {
    const record = setDone(setDone(setDone(rec(10), 7, true), 2, true), 5, true);
    expect(record.done).toEqual([2, 5, 7]);
    expect(setDone(record, 5, false).done).toEqual([2, 7]);
    expect(donePercent(rec(3, [0]))).toBe(33);
  });

  it("a stored 120-row record opened on a 100-row chart drops marks from 100 up and clamps the position", () => {
    const record = retotal(rec(120, [10, 99, 100, 119], 110), 100);
    expect(record).toMatchObject({ total: 100, done: [10, 99], current: 99 });
  });

  it("remap moves marks, drops unmapped ones and merges duplicates", () => {
    const record = remap(rec(6, [0, 1, 2, 5], 5), (i) => (i === 5 ? null : Math.floor(i / 2)), 3);
    expect(record).toMatchObject({ total: 3, done: [0, 1], current: null });
  });
});
