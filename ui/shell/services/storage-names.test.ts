import { describe, expect, it } from "vitest";
import { StorageError } from "../../base/services/errors";
import { checkStoreName, folderPart, recoveryFileName } from "./storage-names";

describe("checkStoreName", () => {
  it.each(["/etc/passwd", "C:/x.json", "../settings.json", "fonts/../../x", "a\\b.json", "a\0b", "", "a//b", "./a"])(
    "refuses %j before any native call",
    (name) => {
      expect(() => checkStoreName(name)).toThrow(StorageError);
    },
  );

  it.each(["settings.json", "fonts/measures.json", "recovery/doc.v1..json", "a..b"])("accepts %j", (name) => {
    expect(checkStoreName(name)).toBe(name);
  });

  it("lets a listing name the scope's own folder", () => {
    expect(checkStoreName("", { folder: true })).toBe("");
  });
});

describe("recoveryFileName", () => {
  it.each([
    ["local", "recovery/abc.snap", "abc.snap"],
    ["local", "recovery/sub/abc.snap", null],
    ["local", "recovery/.hidden", null],
    ["local", "recovery/ends.", null],
    ["config", "recovery/abc.snap", null],
    ["local", "recovery/" + "a".repeat(128), "a".repeat(128)],
    ["local", "recovery/" + "a".repeat(129), null],
  ] as const)("%s %s gives %j", (scope, name, expected) => {
    expect(recoveryFileName(scope, name)).toBe(expected);
  });
});

describe("folderPart", () => {
  it.each([
    ["settings.json", ""],
    ["fonts/cache/a.json", "fonts/cache"],
    ["/a.json", ""],
  ])("%s is in %j", (name, folder) => {
    expect(folderPart(name)).toBe(folder);
  });
});
