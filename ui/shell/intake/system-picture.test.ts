import { describe, expect, it } from "vitest";
import { editorClipboard } from "./system-picture";
import type { IntakeCore } from "./open";
import { INTAKE_TEXT_EN } from "./text.en";

const core = { t: (key: string) => (key === "photo.paste.name" ? "Pasted picture" : key) } as unknown as IntakeCore;

/** A clipboard that holds one item of the given types, or refuses as the web view does. */
function clipboardWith(
  types: string[],
  options: { readonly refuseWrite?: boolean; readonly refuseRead?: boolean } = {},
) {
  const written: string[] = [];
  const clipboard = {
    writeText: async (text: string) => {
      if (options.refuseWrite) throw Object.assign(new Error("no"), { name: "NotAllowedError" });
      written.push(text);
    },
    read: async () => {
      if (options.refuseRead) throw Object.assign(new Error("no"), { name: "NotAllowedError" });
      return [{ types, getType: async (type: string) => new Blob([new Uint8Array([1, 2, 3])], { type }) }];
    },
  } as unknown as Clipboard;
  return { clipboard, written };
}

describe("the editor's system clipboard", () => {
  it.each([
    ["written", {}, true, ["Marrowlace chart area, 2 × 1 stitches"]],
    ["refused by the web view", { refuseWrite: true }, false, []],
  ])("the area's note is %s", async (_, options, answer, written) => {
    const c = clipboardWith([], options);
    expect(await editorClipboard(core, c.clipboard).noteAreaCopied("Marrowlace chart area, 2 × 1 stitches")).toBe(
      answer,
    );
    expect(c.written).toEqual(written);
  });

  it.each([
    ["PNG before JPEG", ["text/plain", "image/jpeg", "image/png"], "Pasted picture.png"],
    ["only text", ["text/plain"], null],
  ])("reads a picture by the reader's type order: %s", async (_, types, name) => {
    const file = await editorClipboard(core, clipboardWith(types).clipboard).readPicture();
    expect(file instanceof File ? file.name : file).toBe(name);
  });

  it("an SVG drawing the sanitiser refuses is not pasted, and the user is told why", async () => {
    const toasts: string[] = [];
    const telling = {
      t: (key: string) => INTAKE_TEXT_EN[key] ?? key,
      log: { info: () => undefined, warn: () => undefined },
      overlays: { showToast: ({ message }: { message: string }) => void toasts.push(message) },
    } as unknown as IntakeCore;
    const svg = '<!DOCTYPE svg><svg xmlns="http://www.w3.org/2000/svg"><script>alert(1)</script></svg>';
    const clipboard = {
      read: async () => [{ types: ["text/plain"], getType: async () => new Blob([svg], { type: "text/plain" }) }],
    } as unknown as Clipboard;
    expect(await editorClipboard(telling, clipboard).readPicture()).toBe("refused");
    expect(toasts).toEqual([INTAKE_TEXT_EN["photo.paste.svgUnreadable"]]);
  });

  it("a clipboard the web view will not read gives no picture, and none at all gives no note", async () => {
    expect(
      await editorClipboard(core, clipboardWith(["image/png"], { refuseRead: true }).clipboard).readPicture(),
    ).toBeNull();
    expect(await editorClipboard(core, undefined).noteAreaCopied("x")).toBe(false);
  });
});
