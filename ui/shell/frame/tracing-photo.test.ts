import { describe, expect, it, vi } from "vitest";
import { MAX_PICTURE_FILE_BYTES } from "../../photo/intake";
import { samplePicture } from "../../photo/intake/testing/pictures";
import type { AppCore } from "../core/app-core";
import { SHELL_TABLE_EN } from "../boot/shell-table";
import { createTranslator } from "../text";
import { pickTracingPhoto } from "./tracing-photo";

/** A core whose picture dialog answers `name` (or nothing) and whose file has the given bytes and size. */
function coreFor(name: string | null, bytes: Uint8Array, size = bytes.length) {
  const toasts: string[] = [];
  const files = {
    pickImage: vi.fn(async (_o: { extensions: readonly string[]; filterName: string; title: string }) =>
      name === null ? null : { path: `/photos/${name}`, name },
    ),
    stat: vi.fn(async () => ({ size, modifiedAt: 0 })),
    read: vi.fn(async () => bytes),
  };
  const core = {
    t: createTranslator(SHELL_TABLE_EN),
    platform: "linux",
    log: { info: vi.fn(), warn: vi.fn(), error: vi.fn() },
    overlays: { showToast: (toast: { message: string }) => void toasts.push(toast.message) },
    services: { files },
  } as unknown as AppCore;
  return { core, files, toasts };
}

describe("the tracing photo picker", () => {
  it("lists the pictures a tracing photo is made from", async () => {
    const { core, files } = coreFor(null, new Uint8Array());
    expect(await pickTracingPhoto(core)).toBeUndefined();
    expect(files.pickImage.mock.calls[0][0]).toMatchObject({
      title: "Choose a picture",
      filterName: "Pictures",
      extensions: ["jpg", "jpeg", "png", "webp", "gif", "bmp"],
    });
    expect(files.read).not.toHaveBeenCalled();
  });

  it.each([
    ["leaf.PNG", "image/png"],
    ["leaf.webp", "image/webp"],
    ["leaf.gif", "image/gif"],
    ["leaf.bmp", "image/bmp"],
    ["leaf.jpg", "image/jpeg"],
    ["leaf", "image/jpeg"],
  ])("gives %s as %s", async (name, type) => {
    const bytes = samplePicture("png");
    expect(await pickTracingPhoto(coreFor(name, bytes).core)).toEqual({ name, bytes, type });
  });

  it.each([
    [
      "a file over the size cap, unread",
      samplePicture("png"),
      MAX_PICTURE_FILE_BYTES + 1,
      "This picture is too big to use (over 100 MB). Try saving a smaller copy.",
    ],
    [
      "a file that is no picture",
      new TextEncoder().encode("<svg/>"),
      6,
      "We can't read this picture. Try saving it as a JPG or PNG first.",
    ],
  ])("refuses %s and says why", async (_, bytes, size, message) => {
    const { core, toasts } = coreFor("leaf.png", bytes, size);
    expect(await pickTracingPhoto(core)).toBeUndefined();
    expect(toasts).toEqual([message]);
  });
});
