// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ComposePlan, PhotoEngine } from "../../../photo";
import { pngHeader } from "../../../photo/intake/testing/pictures";
import { INTAKE_TEXT_EN } from "../../../shell/intake";
import "../../../shell/intake/testing/blobs";
import { testCore } from "../../../shell/tabs/testing/core";
import { PicturesSection } from "./PicturesSection";
import { PHOTO_SCREEN_TEXT_EN } from "../text.en";
import { usePictures, type Pictures } from "./use-pictures";

type Engine = Pick<PhotoEngine, "addLayer" | "dropLayer" | "compose">;

// jsdom decodes no pictures: a bitmap takes the size its PNG header states, and canvases hand back blank pixels.
beforeEach(() => {
  vi.stubGlobal("createImageBitmap", async (blob: Blob) => {
    const view = new DataView(await blob.arrayBuffer());
    return { width: view.getUint32(16), height: view.getUint32(20), close: () => {} };
  });
  vi.stubGlobal(
    "OffscreenCanvas",
    class {
      constructor(
        readonly width: number,
        readonly height: number,
      ) {}
      getContext() {
        return {
          drawImage: () => {},
          getImageData: (_x: number, _y: number, w: number, h: number) => ({ data: new Uint8ClampedArray(w * h * 4) }),
        };
      }
    },
  );
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const png = (name: string, width: number, height: number) => ({ name, bytes: pngHeader(width, height) });

function fakeEngine(overrides: Partial<Engine> = {}) {
  return {
    addLayer: vi.fn(async () => {}),
    dropLayer: vi.fn(),
    compose: vi.fn(async (plan: ComposePlan) => ({ analysis: {} as never, width: plan.width, height: plan.height })),
    ...overrides,
  };
}

function setup(engine: Engine = fakeEngine(), first = { width: 1000, height: 500 }) {
  const { wrap, core } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN, INTAKE_TEXT_EN] });
  const log = { info: vi.fn(), warn: vi.fn(), error: vi.fn() };
  Object.assign(core, { log });
  const toasts = vi.spyOn(core.overlays, "showToast");
  const held: { current: Pictures | null } = { current: null };
  function Harness({ size }: { size: { width: number; height: number } }) {
    const pictures = usePictures(engine, {
      name: "First.png",
      ...size,
      display: null,
      displayWidth: 0,
      displayHeight: 0,
    });
    held.current = pictures;
    return <PicturesSection pictures={pictures} cropped={false} />;
  }
  const view = render(wrap(<Harness size={first} />));
  // The screen's own picture changes under the list, as sharpening does.
  const resize = (size: { width: number; height: number }) => view.rerender(wrap(<Harness size={size} />));
  const pictures = () => held.current!;
  const add = async (file: { name: string; bytes: Uint8Array }) => {
    const before = log.info.mock.calls.length + log.warn.mock.calls.length;
    act(() => pictures().add(file));
    await waitFor(() => expect(log.info.mock.calls.length + log.warn.mock.calls.length).toBeGreaterThan(before));
    await waitFor(() => expect(pictures().state.adding).toBe(false));
  };
  return { engine, log, toasts, pictures, add, view, resize };
}

describe("adding a picture", () => {
  it("combines a picture sharpened before at its new size", async () => {
    const engine = fakeEngine();
    const { pictures, add, resize } = setup(engine, { width: 64, height: 64 });
    resize({ width: 256, height: 256 });
    await add(png("Badge.png", 64, 64));
    expect(pictures().state.pictures.map((p) => [p.id, p.width, p.height])).toEqual([
      [1, 256, 256],
      [2, 64, 64],
    ]);
    await waitFor(() => expect(engine.compose).toHaveBeenCalled());
    expect(vi.mocked(engine.compose).mock.lastCall![0]).toMatchObject({ width: 512, height: 256 });
  });

  it("decodes it at 2,000 px, gives it to the engine as picture 2, arranges both and selects it", async () => {
    const { engine, log, pictures, add } = setup();
    await add(png("Blue sky.png", 3000, 3000));
    expect(engine.addLayer).toHaveBeenCalledWith(2, expect.objectContaining({ width: 2000, height: 2000 }));
    expect(pictures().state.pictures.map((p) => [p.id, p.name, p.place.width])).toEqual([
      [1, "First", 0.6666666666666666],
      [2, "Blue sky", 0.3333333333333333],
    ]);
    expect(pictures().state.selectedId).toBe(2);
    expect(log.info).toHaveBeenCalledWith("photo.pictureAdded", { pictures: 2, mp: 4.5 });
    expect(screen.getByText("Using 4.5 of 32 megapixels of picture.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Blue sky — picture 2 of 2" }).getAttribute("aria-pressed")).toBe("true");
  });

  it.each<[string, { width: number; height: number }, number, () => Engine, Uint8Array, string, string]>([
    [
      "a 13th picture",
      { width: 10, height: 10 },
      11,
      fakeEngine,
      pngHeader(10, 10),
      "tooManyPictures",
      "You can work with 12 pictures at once. Remove one before you add another.",
    ],
    [
      "more than 32 megapixels in all",
      { width: 6000, height: 5000 },
      0,
      fakeEngine,
      pngHeader(2000, 2000),
      "setTooBig",
      "That's more picture than we can hold at once. Together your pictures can be about 32 megapixels; remove one, or use a smaller copy of this one.",
    ],
    [
      "a file that is no picture",
      { width: 10, height: 10 },
      0,
      fakeEngine,
      Uint8Array.of(1, 2, 3),
      "unreadable",
      "We can't read this picture. Try saving it as a JPG or PNG first.",
    ],
    [
      "a picture the engine turns down",
      { width: 10, height: 10 },
      0,
      () => fakeEngine({ addLayer: vi.fn(async () => Promise.reject(new Error("Out of memory."))) }),
      pngHeader(10, 10),
      "other",
      "We can't read this picture. Try saving it as a JPG or PNG first.",
    ],
  ])("refuses %s with a toast, adding nothing", async (_, first, before, engine, bytes, kind, message) => {
    const { log, toasts, pictures, add } = setup(engine(), first);
    for (let i = 0; i < before; i++) await add(png(`p${i}.png`, 10, 10));
    const count = pictures().state.pictures.length;
    await add({ name: "more.png", bytes });
    expect(log.warn).toHaveBeenCalledWith("photo.addRefused", { kind });
    expect(toasts).toHaveBeenLastCalledWith({ message, kind: "info" });
    expect(pictures().state.pictures).toHaveLength(count);
  });

  it("takes no second picture while one is opening, and offers no Add once twelve are held", async () => {
    const { engine, pictures, add } = setup();
    act(() => {
      pictures().add(png("a.png", 10, 10));
      pictures().add(png("b.png", 10, 10));
    });
    const button = screen.getByRole("button", { name: "Opening your picture…" }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    await waitFor(() => expect(pictures().state.adding).toBe(false));
    expect(engine.addLayer).toHaveBeenCalledTimes(1);
    for (let i = 0; i < 10; i++) await add(png(`p${i}.png`, 10, 10));
    expect(pictures().state.pictures).toHaveLength(12);
    expect((screen.getByRole("button", { name: "Add a picture" }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe("the selected picture's controls", () => {
  async function three() {
    const ready = setup(fakeEngine(), { width: 100, height: 100 });
    await ready.add(png("Two.png", 100, 100));
    await ready.add(png("Three.png", 100, 100));
    fireEvent.click(screen.getByRole("button", { name: "Two — picture 2 of 3" }));
    return ready;
  }
  const layer = (p: Pictures, id: number) => p.state.pictures.find((l) => l.id === id)!;

  it.each<[string, () => void, (p: Pictures) => unknown, unknown]>([
    [
      "Darken them",
      () => fireEvent.click(screen.getByRole("radio", { name: "Darken them" })),
      (p) => layer(p, 2).blend,
      "multiply",
    ],
    [
      "Lighten them",
      () => fireEvent.click(screen.getByRole("radio", { name: "Lighten them" })),
      (p) => layer(p, 2).blend,
      "screen",
    ],
    [
      "Fit it all in",
      () => fireEvent.click(screen.getByRole("radio", { name: "Fit it all in" })),
      (p) => layer(p, 2).fit,
      "contain",
    ],
    [
      "Fade 30",
      () => fireEvent.keyDown(screen.getByRole("slider", { name: "Fade" }), { key: "PageUp" }),
      (p) => [layer(p, 2).opacity, layer(p, 2).autoFaded],
      [0.9, false],
    ],
    [
      "Bring forward",
      () => fireEvent.click(screen.getByRole("button", { name: "Bring forward" })),
      (p) => p.state.pictures.map((l) => l.id),
      [1, 3, 2],
    ],
    [
      "Send back",
      () => fireEvent.click(screen.getByRole("button", { name: "Send back" })),
      (p) => p.state.pictures.map((l) => l.id),
      [2, 1, 3],
    ],
    [
      "Remove this picture",
      () => fireEvent.click(screen.getByRole("button", { name: "Remove this picture" })),
      (p) => p.state.pictures.map((l) => l.id),
      [1, 3],
    ],
  ])("%s changes picture 2 only", async (_, act, read, want) => {
    const { pictures, engine } = await three();
    act();
    expect(read(pictures())).toEqual(want);
    expect(layer(pictures(), 1)).toMatchObject({ blend: "normal", fit: "cover", opacity: 1 });
    expect(engine.dropLayer).toHaveBeenCalledTimes(_ === "Remove this picture" ? 1 : 0);
  });

  it("offers Bring forward only below the top, Send back only above the bottom", async () => {
    await three();
    const disabled = (name: string) => (screen.getByRole("button", { name }) as HTMLButtonElement).disabled;
    fireEvent.click(screen.getByRole("button", { name: "Three — picture 3 of 3" }));
    expect([disabled("Bring forward"), disabled("Send back")]).toEqual([true, false]);
    fireEvent.click(screen.getByRole("button", { name: "First — picture 1 of 3" }));
    expect([disabled("Bring forward"), disabled("Send back")]).toEqual([false, true]);
  });

  it("stacks the pictures with the note, and takes Side by side back", async () => {
    const { pictures } = await three();
    fireEvent.click(screen.getByRole("radio", { name: "On top of each other" }));
    expect(pictures().state.pictures.map((l) => l.opacity)).toEqual([1, 0.5, 0.5]);
    expect((screen.getByRole("slider", { name: "Fade" }) as HTMLElement).getAttribute("aria-valuenow")).toBe("50");
    fireEvent.click(screen.getByRole("radio", { name: "Side by side" }));
    expect(pictures().state.pictures.map((l) => l.opacity)).toEqual([1, 1, 1]);
  });
});

describe("combining", () => {
  it("asks the engine once the plan is quiet and keeps its answer under the plan's key", async () => {
    const { engine, pictures, add } = setup();
    expect(pictures().combined).toBe(false);
    await add(png("b.png", 500, 500));
    expect(pictures().stale).toBe(true);
    await waitFor(() => expect(pictures().stale).toBe(false));
    expect(engine.compose).toHaveBeenCalledTimes(1);
    expect(pictures().state.composed?.key).toBe(pictures().key);
    expect(pictures().state.combinedOnce).toBe(true);
  });

  it("logs a failure cut to 120 characters and stops waiting until the plan changes", async () => {
    const engine = fakeEngine({ compose: vi.fn(async () => Promise.reject(new Error("x".repeat(300)))) });
    const { log, pictures, add } = setup(engine);
    await add(png("b.png", 500, 500));
    await waitFor(() => expect(pictures().state.problem).toBe(true));
    expect(log.warn).toHaveBeenCalledWith("photo.composeFailed", { message: "x".repeat(120) });
    expect(pictures().stale).toBe(false);
    fireEvent.click(screen.getByRole("radio", { name: "Grid" }));
    expect(pictures().state.problem).toBe(false);
    expect(pictures().stale).toBe(true);
  });

  it("ignores an answer that comes after the screen closed", async () => {
    let fail: (error: Error) => void = () => {};
    const engine = fakeEngine({ compose: vi.fn(() => new Promise<never>((_, reject) => (fail = reject))) });
    const { log, add, view } = setup(engine);
    await add(png("b.png", 500, 500));
    await waitFor(() => expect(engine.compose).toHaveBeenCalled());
    view.unmount();
    fail(new Error("late"));
    await new Promise((resolve) => setTimeout(resolve));
    expect(log.warn).not.toHaveBeenCalledWith("photo.composeFailed", expect.anything());
  });
});
