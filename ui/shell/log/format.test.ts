import { describe, expect, it } from "vitest";
import { failureText, formatLogLine, type LogFields } from "./format";

const AT = Date.UTC(2024, 4, 1, 9, 30);

describe("formatLogLine", () => {
  it.each<[string, string, LogFields | undefined, string]>([
    ["the example event", "open.request", { count: 2, source: "launch" }, 'INFO open.request count=2 source="launch"'],
    ["no fields", "app.start", undefined, "INFO app.start"],
    ["a quote inside a text", "x.y", { message: 'say "hi"\n' }, 'INFO x.y message="say \\"hi\\"\\n"'],
    ["undefined left out, null written", "x.y", { a: undefined, b: null, c: true }, "INFO x.y b=null c=true"],
    ["a number stays bare", "x.y", { ratio: 0.5, n: -3 }, "INFO x.y ratio=0.5 n=-3"],
  ])("%s", (_name, event, fields, rest) => {
    expect(formatLogLine(AT, "INFO", event, fields)).toBe(`2024-05-01T09:30:00.000Z ${rest}`);
  });

  it("writes the level as given", () => {
    expect(formatLogLine(AT, "ERROR", "command.failed", { id: "file.save" })).toBe(
      '2024-05-01T09:30:00.000Z ERROR command.failed id="file.save"',
    );
  });
});

describe("failureText", () => {
  it.each<[string, unknown, string]>([
    ["an error", new TypeError("bad"), "bad"],
    ["a rejection record", { kind: "failed", message: "no disk" }, "no disk"],
    ["a bare text", "offline", "offline"],
    ["a long message", new Error("x".repeat(200)), "x".repeat(120)],
    ["anything else", 42, "42"],
  ])("%s", (_name, failure, expected) => {
    expect(failureText(failure)).toBe(expected);
  });
});
