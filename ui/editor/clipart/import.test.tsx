// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { GraphicImportError } from "../../clipart";
import { samplePicture } from "../../photo/intake/testing/pictures";
import { stubMeasuring } from "../testing/jsdom";
import { mountEditor } from "../testing/inspector-mount";
import { CLIPART_STRINGS_EN } from "./strings";

beforeAll(stubMeasuring);
afterEach(cleanup);

const message = (kind: string) => CLIPART_STRINGS_EN[`clipart.import.error.${kind}`];

async function openImport(pick?: () => Promise<{ name: string; bytes: Uint8Array } | null>) {
  const { commands } = mountEditor({ props: pick ? { pickClipArtGraphic: pick } : {} });
  await act(() => commands.execute("edit.clipArt"));
  fireEvent.click(screen.getByRole("tab", { name: "Import your own…" }));
}

describe("Import your own…", () => {
  it.each([
    ["a file too big for its stated size", () => Promise.reject(new GraphicImportError("tooBig")), "tooBig"],
    ["a GIF", () => Promise.resolve({ name: "notes.gif", bytes: samplePicture("gif") }), "format"],
    [
      "picture.PNG holding JPEG",
      () => Promise.resolve({ name: "picture.PNG", bytes: samplePicture("jpeg") }),
      "unreadable",
    ],
    ["an empty file", () => Promise.resolve({ name: "empty.svg", bytes: new Uint8Array() }), "unreadable"],
    ["a failure of the picker itself", () => Promise.reject(new Error("gone")), "unreadable"],
  ])("refuses %s with its message", async (_, pick, kind) => {
    await openImport(pick);
    fireEvent.click(screen.getByRole("button", { name: "Choose a graphic…" }));
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe(message(kind)));
    expect((screen.getByRole("button", { name: "Insert" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("takes a dropped file on the free clip art too, refusing an 11 MB PNG before reading it", async () => {
    const { commands } = mountEditor();
    await act(() => commands.execute("edit.clipArt"));
    const file = new File([samplePicture("png") as BlobPart], "big.png", { type: "image/png" });
    Object.defineProperty(file, "size", { value: 11_000_000 });
    const read = vi.fn(() => Promise.resolve(new ArrayBuffer(0)));
    Object.defineProperty(file, "arrayBuffer", { value: read });
    fireEvent.drop(screen.getByRole("tab", { name: "Free clip art" }), { dataTransfer: { files: [file] } });
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe(message("tooBig")));
    expect(screen.getByRole("tab", { name: "Import your own…", selected: true })).toBeTruthy();
    expect(read).not.toHaveBeenCalled();
  });

  it("offers Choose a graphic… only where the host can pick files", async () => {
    await openImport();
    expect((screen.getByRole("button", { name: "Choose a graphic…" }) as HTMLButtonElement).disabled).toBe(true);
  });
});
