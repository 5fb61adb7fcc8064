// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { platformKeyLabels } from "../../shell/commands";
import { installPasteListener, INTAKE_TEXT_EN, type DecodedPicture } from "../../shell/intake";
import { createTranslator } from "../../shell/text";
import { PhotoIntake, usePhotoInput, type PhotoInputDeps } from "./index";
import { PHOTO_TOOLS_TEXT_EN } from "./text.en";

afterEach(cleanup);

const TABLE = { ...INTAKE_TEXT_EN, ...PHOTO_TOOLS_TEXT_EN, "shell.openDialog.allFiles": "All files" };
const t = createTranslator(TABLE);
const MIB = 1024 * 1024;
const TOO_BIG = "This picture is too big to use (over 100 MB). Try saving a smaller copy.";

const decoded = (name: string): DecodedPicture => ({
  name,
  originalWidth: 4000,
  originalHeight: 3000,
  image: { width: 1600, height: 1200, data: new Uint8ClampedArray(4) },
  display: null,
  displayWidth: 1200,
  displayHeight: 900,
  big: false,
});

/** A dropped or pasted file that is never read unless `arrayBuffer` is called. */
const fileLike = (name: string, type: string, size: number) =>
  ({ name, type, size, arrayBuffer: vi.fn(async () => new ArrayBuffer(8)) }) as unknown as File & {
    arrayBuffer: ReturnType<typeof vi.fn>;
  };

function Tool({ deps, onPhoto }: { deps: PhotoInputDeps; onPhoto: (photo: DecodedPicture) => void }) {
  const photo = usePhotoInput(deps, { workMaxSide: 1600, onPhoto });
  return <PhotoIntake photo={photo} label="Photo of your skein" t={deps.t} coaching={<p>Lay the skein flat.</p>} />;
}

function openTool({ size = 10, translate = t }: { size?: number; translate?: typeof t } = {}) {
  const deps = {
    t: translate,
    platform: "linux",
    files: {
      pickImage: vi.fn(async (_options: object) => ({ path: "/photos/skein.jpg", name: "skein.jpg" })),
      stat: vi.fn(async () => ({ size, mtimeMs: 0 })),
      read: vi.fn(async () => new Uint8Array(size)),
    },
    log: { info: vi.fn(), warn: vi.fn() },
    decode: vi.fn(async (_bytes: Uint8Array, name: string, _options?: object) => decoded(name)),
  };
  const onPhoto = vi.fn();
  const view = render(
    <div role="dialog" aria-modal="true">
      <Tool deps={deps} onPhoto={onPhoto} />
    </div>,
  );
  const drop = (file: File) =>
    fireEvent.drop(screen.getByText("Drop a photo here").parentElement!, { dataTransfer: { files: [file] } });
  return { deps, onPhoto, drop, view };
}

describe("the photo intake", () => {
  it.each([
    ["linux", "or paste one with Ctrl+V"],
    ["macos", "or paste one with ⌘+V"],
  ] as const)("on %s says how to paste", (platform, hint) => {
    openTool({ translate: createTranslator(TABLE, { platformKeys: platformKeyLabels(platform) }) });
    expect(screen.getByRole("region", { name: "Photo of your skein" })).toBeTruthy();
    expect(screen.getByText(hint)).toBeTruthy();
    expect(screen.getByText("Lay the skein flat.")).toBeTruthy();
  });

  it("decodes a chosen photo to the tool's working side and a display copy of at most 1200 pixels", async () => {
    const { deps, onPhoto } = openTool();
    fireEvent.click(screen.getByRole("button", { name: "Choose a photo" }));
    await waitFor(() => expect(onPhoto).toHaveBeenCalledWith(decoded("skein.jpg")));
    expect(deps.files.pickImage).toHaveBeenCalledWith(
      expect.objectContaining({ title: "Choose a photo", filterName: "Pictures", maxBytes: 100 * MIB }),
    );
    expect(deps.decode).toHaveBeenCalledWith(expect.any(Uint8Array), "skein.jpg", {
      workMaxSide: 1600,
      displayMaxSide: 1200,
    });
  });

  it("refuses a 101 MiB photo, chosen or dropped, before reading or decoding it", async () => {
    const { deps } = openTool({ size: 101 * MIB });
    fireEvent.click(screen.getByRole("button", { name: "Choose a photo" }));
    expect((await screen.findByRole("alert")).textContent).toBe(TOO_BIG);
    expect(deps.files.read).not.toHaveBeenCalled();

    cleanup();
    const dropped = openTool();
    const big = fileLike("big.jpg", "image/jpeg", 101 * MIB);
    dropped.drop(big);
    expect((await screen.findByRole("alert")).textContent).toBe(TOO_BIG);
    expect(big.arrayBuffer).not.toHaveBeenCalled();
    expect([deps.decode, dropped.deps.decode].every((decode) => decode.mock.calls.length === 0)).toBe(true);
  });

  it("leaves a dropped file that is not a picture alone", async () => {
    const { deps, drop, onPhoto } = openTool();
    const notes = fileLike("notes.txt", "text/plain", 10);
    drop(notes);
    await new Promise((done) => setTimeout(done, 0));
    expect(notes.arrayBuffer).not.toHaveBeenCalled();
    expect(deps.decode).not.toHaveBeenCalled();
    expect(onPhoto).not.toHaveBeenCalled();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("takes a pasted picture only while the tool is open", async () => {
    const onUnclaimed = vi.fn(() => true);
    const remove = installPasteListener(window, { names: () => "Pasted picture", onNothing: vi.fn(), onUnclaimed });
    const paste = () =>
      fireEvent.paste(document.body, {
        clipboardData: { files: [fileLike("shot.png", "image/png", 10)], items: [], types: ["Files"] },
      });
    try {
      const { onPhoto, view } = openTool();
      paste();
      await waitFor(() => expect(onPhoto).toHaveBeenCalledTimes(1));
      view.unmount();
      paste();
      expect(onUnclaimed).toHaveBeenCalledTimes(1);
      expect(onPhoto).toHaveBeenCalledTimes(1);
    } finally {
      remove();
    }
  });
});
