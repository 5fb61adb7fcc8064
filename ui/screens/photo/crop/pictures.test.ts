import { describe, expect, it } from "vitest";
import { arrangePictures, type LayerPlace } from "../../../photo";
import { placeForKey, placePercents, draggedPlace } from "./frames";
import {
  ADDED_PLACE,
  firstPictures,
  isCombined,
  isStale,
  pictureName,
  planOf,
  withAdded,
  withArrangement,
  withPictures,
  withRemoved,
  type NewPicture,
  type PicturesState,
} from "./pictures";

const picture = (name: string, width: number, height: number): NewPicture => ({
  name,
  width,
  height,
  display: null,
  displayWidth: width,
  displayHeight: height,
});

/** Picture 1 of `width` × `height`, then one added picture per further size. */
function setOf(...sizes: [number, number][]): PicturesState {
  let state = firstPictures(picture("first.png", ...sizes[0]));
  for (const [i, size] of sizes.slice(1).entries()) state = withAdded(state, picture(`added ${i + 2}.jpg`, ...size));
  return state;
}

const places = (state: PicturesState) => state.pictures.map((p) => p.place);
const close = (place: LayerPlace, want: LayerPlace) =>
  (["x", "y", "width", "height"] as const).forEach((k) => expect(place[k]).toBeCloseTo(want[k], 9));

describe("the screen's pictures", () => {
  it.each([
    ["Holiday.photo.JPG", "Holiday.photo"],
    ["  cat .png", "cat"],
    [".png", ".png"],
    ["noext", "noext"],
  ])("names the picture from %j as %j", (file, name) => {
    expect(pictureName(file)).toBe(name);
  });

  it("puts 1,000 × 500 beside 500 × 500 at widths 2/3 and 1/3, a combined picture three times as wide as tall", () => {
    const state = setOf([1000, 500], [500, 500]);
    expect(state.pictures.map((p) => p.id)).toEqual([1, 2]);
    close(state.pictures[0].place, { x: 0, y: 0, width: 2 / 3, height: 1 });
    close(state.pictures[1].place, { x: 2 / 3, y: 0, width: 1 / 3, height: 1 });
    expect(arrangePictures(state.pictures, "row").aspect).toBeCloseTo(3, 9);
    const { plan } = planOf(state);
    expect(plan.width / plan.height).toBeCloseTo(3, 2);
    expect(state.selectedId).toBe(2);
  });

  it("re-arranges pictures that sit in their arrangement, and puts a new one in the middle of pictures the user moved", () => {
    const arranged = withAdded(setOf([100, 100], [100, 100]), picture("c.png", 100, 100));
    expect(places(arranged).map((p) => p.x)).toEqual([0, 1 / 3, 2 / 3]);

    const moved = setOf([100, 100], [100, 100]);
    const nudged = withPictures(moved, [
      moved.pictures[0],
      { ...moved.pictures[1], place: { ...moved.pictures[1].place, x: 0.4 } },
    ]);
    const added = withAdded(nudged, picture("c.png", 100, 100));
    expect(places(added)).toEqual([...places(nudged), ADDED_PLACE]);
    expect(added.nextId).toBe(4);
  });

  it("lays five pictures in a grid of 3 columns and 2 rows, leaving the sixth cell empty", () => {
    const state = withArrangement(setOf([100, 100], [100, 100], [100, 100], [100, 100], [100, 100]), "grid");
    expect(places(state).map((p) => [p.x, p.y, p.width, p.height])).toEqual([
      [0, 0, 1 / 3, 1 / 2],
      [1 / 3, 0, 1 / 3, 1 / 2],
      [2 / 3, 0, 1 / 3, 1 / 2],
      [0, 1 / 2, 1 / 3, 1 / 2],
      [1 / 3, 1 / 2, 1 / 3, 1 / 2],
    ]);
  });

  it("fades stacked pictures above the first to 0.5, and side by side gives them back their full strength", () => {
    const stacked = withArrangement(setOf([100, 100], [100, 100], [100, 100]), "stack");
    expect(stacked.pictures.map((p) => p.opacity)).toEqual([1, 0.5, 0.5]);
    expect(withArrangement(stacked, "row").pictures.map((p) => p.opacity)).toEqual([1, 1, 1]);
  });

  it("gives the picture left after removing the second of two the whole frame and full strength", () => {
    const stacked = withArrangement(setOf([100, 100], [100, 100]), "stack");
    const faded = withPictures(stacked, [
      { ...stacked.pictures[0], opacity: 0.3, place: ADDED_PLACE },
      stacked.pictures[1],
    ]);
    const left = withRemoved(faded, 2);
    expect(left.pictures).toMatchObject([{ id: 1, place: { x: 0, y: 0, width: 1, height: 1 }, opacity: 1 }]);
    expect(left.selectedId).toBe(1);
    expect(withRemoved(left, 1)).toBe(left);
  });

  it.each<[string, (s: PicturesState) => PicturesState, boolean]>([
    ["picture 1 alone", (s) => s, false],
    ["two pictures", (s) => withAdded(s, picture("b.png", 50, 50)), true],
    [
      "back to picture 1 alone before any combining",
      (s) => withRemoved(withAdded(s, picture("b.png", 50, 50)), 2),
      false,
    ],
    [
      "back to picture 1 alone once combined",
      (s) => withRemoved({ ...withAdded(s, picture("b.png", 50, 50)), combinedOnce: true }, 2),
      true,
    ],
    ["a lone picture that is not picture 1", (s) => withRemoved(withAdded(s, picture("b.png", 50, 50)), 1), true],
  ])("%s: combined %s", (_, make, combined) => {
    const state = make(firstPictures(picture("a.png", 100, 80)));
    expect(isCombined(state)).toBe(combined);
    const { key } = planOf(state);
    // Combined pictures wait for the engine's combined picture of this plan; a failure stops the waiting.
    expect(isStale(state, key)).toBe(combined);
    expect(isStale({ ...state, composed: { key, analysis: {} as never } }, key)).toBe(false);
    expect(isStale({ ...state, problem: true }, key)).toBe(false);
  });
});

describe("a picture's frame under the keys", () => {
  const start: LayerPlace = { x: 0.2, y: 0.3, width: 0.4, height: 0.2 };
  // What each key does to the place as seen, whatever the turn.
  const seen: [string, boolean, LayerPlace][] = [
    ["ArrowRight", false, { x: 0.01, y: 0, width: 0, height: 0 }],
    ["ArrowUp", false, { x: 0, y: -0.01, width: 0, height: 0 }],
    ["ArrowLeft", true, { x: 0, y: 0, width: -0.01, height: 0 }],
    ["ArrowDown", true, { x: 0, y: 0, width: 0, height: 0.01 }],
    ["+", false, { x: -0.01, y: -0.01, width: 0.02, height: 0.02 }],
    ["-", false, { x: 0.01, y: 0.01, width: -0.02, height: -0.02 }],
  ];
  it.each([0, 1, 2, 3].flatMap((rotation) => seen.map(([key, shift, d]) => ({ rotation, key, shift, d }))))(
    "turned $rotation: $key (Shift $shift) changes the frame as seen",
    ({ rotation, key, shift, d }) => {
      const before = placePercents(start, rotation);
      const after = placePercents(placeForKey(start, rotation, key, shift)!, rotation);
      expect({
        left: after.left - before.left,
        top: after.top - before.top,
        width: after.width - before.width,
        height: after.height - before.height,
      }).toEqual({ left: d.x * 100, top: d.y * 100, width: d.width * 100, height: d.height * 100 });
    },
  );

  it("stops at the picture's edges and at 0.04 a side, and leaves other keys alone", () => {
    expect(placeForKey({ x: 0, y: 0, width: 1, height: 1 }, 1, "ArrowLeft", false)).toEqual({
      x: 0,
      y: 0,
      width: 1,
      height: 1,
    });
    const thin = placeForKey({ x: 0.5, y: 0.5, width: 0.04, height: 0.04 }, 3, "-", false)!;
    expect([thin.width, thin.height]).toEqual([0.04, 0.04]);
    expect(placeForKey(start, 0, "a", false)).toBeNull();
    const corner = draggedPlace(start, 2, "se", 5, 5);
    expect(corner.x).toBeGreaterThanOrEqual(0);
    expect(corner.y).toBeGreaterThanOrEqual(0);
    expect(corner.x + corner.width).toBeLessThanOrEqual(1 + 1e-9);
    close(draggedPlace(start, 0, "nw", 1, 1), { x: 0.56, y: 0.46, width: 0.04, height: 0.04 });
  });
});
