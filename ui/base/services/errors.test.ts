import { describe, expect, it } from "vitest";
import { FileServiceError, SubjectFinderError, toFileServiceError, toSubjectFinderError } from "./errors";

describe("toFileServiceError", () => {
  it.each([
    [{ kind: "forbidden", message: "path is not in the allowed scope" }, "noPermission", "path is not in the allowed scope"],
    [{ kind: "exists", message: "already there" }, "other", "already there"],
    [{ kind: "invalid", message: "invalid file name" }, "other", "invalid file name"],
    [{ kind: "wrongExtension" }, "other", "wrongExtension"],
    [{ kind: "limitReached", message: "" }, "other", "limitReached"],
    [{ kind: "locationGone", message: "the drive is gone" }, "locationGone", "the drive is gone"],
    [{ kind: "diskFull", message: "no room" }, "diskFull", "no room"],
    ["The system cannot find the path specified. (os error 3)", "notFound", "The system cannot find the path specified. (os error 3)"],
    ["write failed: No space left on device (os error 28)", "diskFull", "write failed: No space left on device (os error 28)"],
    [new Error("Permission denied (os error 13)"), "noPermission", "Permission denied (os error 13)"],
    ["forbidden path: /etc/passwd", "noPermission", "forbidden path: /etc/passwd"],
    ["os error 23", "other", "os error 23"],
    [42, "other", "42"],
  ])("%j becomes kind %s", (rejection, kind, message) => {
    const error = toFileServiceError(rejection);
    expect(error).toBeInstanceOf(FileServiceError);
    expect(error.name).toBe("FileServiceError");
    expect([error.kind, error.message]).toEqual([kind, message]);
    expect(error.cause).toBe(rejection);
  });

  it("passes a FileServiceError through unchanged", () => {
    const error = new FileServiceError("diskFull", "full");
    expect(toFileServiceError(error)).toBe(error);
  });

  it("tests disk-full before not-found, so the first rule that matches wins", () => {
    expect(toFileServiceError("disk full: file not found").kind).toBe("diskFull");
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
