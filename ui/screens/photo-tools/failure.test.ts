import { describe, expect, it } from "vitest";
import { INTAKE_TEXT_EN } from "../../shell/intake";
import { createTranslator } from "../../shell/text";
import { CLIENT_CLOSED, NO_SKEIN_PHOTO, VisionError, WORKER_STOPPED } from "../../vision";
import { visionFailureText } from "./failure";
import { PHOTO_TOOLS_TEXT_EN } from "./text.en";

const t = createTranslator({ ...INTAKE_TEXT_EN, ...PHOTO_TOOLS_TEXT_EN });
const UNREADABLE = "We can't read this picture. Try saving it as a JPG or PNG first.";

describe("a failed vision call", () => {
  it.each([
    [new VisionError("stopped", WORKER_STOPPED), "The photo tool stopped. Please try again."],
    [new VisionError("failed", NO_SKEIN_PHOTO), UNREADABLE],
    [new VisionError("closed", CLIENT_CLOSED), UNREADABLE],
    [new Error(WORKER_STOPPED), UNREADABLE],
  ])("%s says %j", (error, text) => {
    expect(visionFailureText(t, error, "error.photoUnreadable")).toBe(text);
  });
});
