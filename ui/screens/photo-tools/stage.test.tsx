// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Point } from "../../base/page-geometry";
import { fitStage, PhotoMarker, PhotoStage, type StagePicture } from "./index";
import { stubStageBox } from "./testing/stage-box";

/** A working picture of 800 × 400 shown from a 400 × 200 copy in a 400 × 300 stage: 0.5 CSS pixels a picture pixel. */
const PICTURE: StagePicture = {
  width: 800,
  height: 400,
  display: {} as CanvasImageSource,
  displayWidth: 400,
  displayHeight: 200,
};

let context: { drawImage: ReturnType<typeof vi.fn>; imageSmoothingEnabled?: boolean; imageSmoothingQuality?: string };

beforeEach(() => {
  stubStageBox(400, 300);
  context = { drawImage: vi.fn() };
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as never);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  Reflect.deleteProperty(window, "devicePixelRatio");
});

const setRatio = (value: number) => Object.defineProperty(window, "devicePixelRatio", { value, configurable: true });

describe("the photo stage", () => {
  it.each([
    [
      { width: 400, height: 300 },
      { width: 1200, height: 900 },
      { width: 400, height: 300 },
    ],
    [
      { width: 301, height: 200 },
      { width: 3, height: 2 },
      { width: 300, height: 200 },
    ],
    [
      { width: 333, height: 250 },
      { width: 1000, height: 1000 },
      { width: 250, height: 250 },
    ],
    [
      { width: 0, height: 250 },
      { width: 10, height: 10 },
      { width: 0, height: 0 },
    ],
  ])("fits %o around a picture of %o at %o", (box, picture, fitted) => {
    expect(fitStage(box, picture)).toEqual(fitted);
  });

  it.each([1, 2, 3])(
    "at a pixel ratio of %d draws at most twice the CSS pixels and gives a tap as fractions of the picture",
    (ratio) => {
      setRatio(ratio);
      const onTap = vi.fn();
      render(<PhotoStage picture={PICTURE} label="Photo: tap the yarn" onTap={onTap} />);
      const photo = screen.getByRole("button", { name: "Photo: tap the yarn" });
      const canvas = photo.querySelector("canvas")!;
      const drawn = Math.min(2, ratio);
      expect([canvas.width, canvas.height]).toEqual([400 * drawn, 200 * drawn]);
      expect(context.drawImage).toHaveBeenLastCalledWith(PICTURE.display, 0, 0, 400 * drawn, 200 * drawn);
      expect(context.imageSmoothingQuality).toBe("high");

      vi.spyOn(photo, "getBoundingClientRect").mockReturnValue({
        left: 10,
        top: 20,
        width: 400,
        height: 200,
      } as DOMRect);
      const release = (button: number, clientX: number, clientY: number) =>
        photo.dispatchEvent(new MouseEvent("pointerup", { bubbles: true, button, clientX, clientY }));
      release(2, 110, 70);
      release(0, 110, 70);
      release(0, 500, 0);
      expect(onTap.mock.calls).toEqual([
        [0.25, 0.25],
        [1, 0],
      ]);
    },
  );

  it("is a picture, not a button, when it takes no taps, and draws outlines over the whole picture", () => {
    render(
      <PhotoStage
        picture={PICTURE}
        label="Photo of the swatch"
        shapes={[
          { kind: "outline", segments: [[0, 0.5, 0.25, 0.5]] },
          {
            kind: "line",
            points: [
              { x: 10, y: 20 },
              { x: 30, y: 40 },
            ],
            tone: "warm",
          },
        ]}
      />,
    );
    const photo = screen.getByRole("img", { name: "Photo of the swatch" });
    const paths = [...photo.querySelectorAll("path.vq-photo-stage__stroke")].map((p) => p.getAttribute("d"));
    expect(paths).toEqual(["M0 200L200 200", "M10 20L30 40"]);
    expect(photo.querySelector("svg")!.getAttribute("viewBox")).toBe("0 0 800 400");
  });
});

function MarkerOnStage({ start, moves }: { start: Point; moves: Point[] }) {
  const [at, setAt] = useState(start);
  return (
    <PhotoStage picture={PICTURE} label="Photo">
      <PhotoMarker
        at={at}
        label="Marker A on the ruler"
        letter="A"
        onMove={(next) => {
          moves.push(next);
          setAt(next);
        }}
      />
    </PhotoStage>
  );
}

describe("a photo marker", () => {
  it("moves 1 screen pixel for an arrow key and 10 with Shift, and stops at the picture's edge", () => {
    const moves: Point[] = [];
    render(<MarkerOnStage start={{ x: 780, y: 4 }} moves={moves} />);
    const marker = screen.getByRole("button", { name: "Marker A on the ruler" });
    expect(marker.textContent).toBe("A");
    expect([marker.style.left, marker.style.top]).toEqual(["390px", "2px"]);
    for (const [key, shiftKey] of [
      ["ArrowRight", false],
      ["ArrowRight", true],
      ["ArrowUp", false],
      ["ArrowUp", true],
      ["ArrowLeft", true],
    ] as const)
      fireEvent.keyDown(marker, { key, shiftKey });
    expect(moves).toEqual([
      { x: 782, y: 4 },
      { x: 800, y: 4 },
      { x: 800, y: 2 },
      { x: 800, y: 0 },
      { x: 780, y: 0 },
    ]);
  });

  it("follows a drag by the pointer's travel over the display scale", () => {
    const moves: Point[] = [];
    render(<MarkerOnStage start={{ x: 100, y: 100 }} moves={moves} />);
    const marker = screen.getByRole("button", { name: "Marker A on the ruler" });
    const pointer = (type: string, clientX: number, clientY: number) =>
      act(() => {
        marker.dispatchEvent(new MouseEvent(type, { bubbles: true, button: 0, clientX, clientY }));
      });
    pointer("pointerdown", 50, 50);
    pointer("pointermove", 65, 45);
    pointer("pointermove", 80, 40);
    pointer("pointerup", 80, 40);
    pointer("pointermove", 200, 200);
    expect(moves).toEqual([
      { x: 130, y: 90 },
      { x: 160, y: 80 },
    ]);
  });
});
