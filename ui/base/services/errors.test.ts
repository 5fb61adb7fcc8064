import { describe, expect, it } from "vitest";
import { FileServiceError, SubjectFinderError, toFileServiceError, toSubjectFinderError } from "./errors";

describe("toFileServiceError", () => {
  it.each([
    [
      { kind: "forbidden", message: "path is not in the allowed scope" },
      "noPermission",
      "path is not in the allowed scope",
    ],
    [{ kind: "exists", message: "already there" }, "other", "already there"],
    [{ kind: "invalid", message: "invalid file name" }, "other", "invalid file name"],
    [{ kind: "wrongExtension" }, "other", "wrongExtension"],
    [{ kind: "limitReached", message: "" }, "other", "limitReached"],
    [{ kind: "locationGone", message: "the drive is gone" }, "locationGone", "the drive is gone"],
    [{ kind: "diskFull", message: "no room" }, "diskFull", "no room"],
    [
      { kind: "nameTooLong", message: "a name in the path is longer than 255 bytes" },
      "nameTooLong",
      "a name in the path is longer than 255 bytes",
    ],
    [{ kind: "notAFile", message: "Is a directory (os error 21)" }, "notAFile", "Is a directory (os error 21)"],
    [{ kind: "toString", message: "x" }, "other", "x"],
    [{ kind: "notFound", message: "not a kind the native side sends" }, "other", "not a kind the native side sends"],
    // Texts are never read for a kind, whatever they say.
    [
      "write failed: No space left on device (os error 28)",
      "other",
      "write failed: No space left on device (os error 28)",
    ],
    [new Error("Permission denied (os error 13)"), "other", "Permission denied (os error 13)"],
    ["forbidden path: /etc/passwd", "other", "forbidden path: /etc/passwd"],
    [42, "other", "42"],
  ])("%j becomes kind %s", (rejection, kind, message) => {
    const error = toFileServiceError(rejection);
    expect(error).toBeInstanceOf(FileServiceError);
    expect(error.name).toBe("FileServiceError");
    expect([error.kind, error.message]).toEqual([kind, message]);
    expect(error.cause).toBe(rejection);
  });

  it("names a missing path notFound for a read, and only the missing path", () => {
    expect(toFileServiceError({ kind: "locationGone", message: "gone" }, true).kind).toBe("notFound");
    expect(toFileServiceError({ kind: "noPermission", message: "no" }, true).kind).toBe("noPermission");
  });

  it("passes a FileServiceError through unchanged", () => {
    const error = new FileServiceError("diskFull", "full");
    expect(toFileServiceError(error)).toBe(error);
  });
});

describe("toSubjectFinderError", () => {
  it.each([
    [{ kind: "unavailable", message: "the model is missing" }, "unavailable", "the model is missing"],
    [{ kind: "cancelled" }, "cancelled", "cancelled"],
    [{ kind: "offline", message: "x" }, "failed", "x"],
    ["x".repeat(300), "failed", "x".repeat(200)],
  ])("%j becomes %s", (rejection, kind, message) => {
    const error = toSubjectFinderError(rejection);
    expect(error).toBeInstanceOf(SubjectFinderError);
    expect([error.kind, error.message]).toEqual([kind, message]);
  });
});
