// A small valid graphics pack: an art graphic and a logo with one text
// slot, each of one 3 × 2 size (a red row over an empty cell and two blues).

/** Standard Base64 of the bytes. */
export const packCells = (bytes: readonly number[]): string => {
  let binary = "";
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary);
};

export const packArt = (
  palette = [
    { hex: "#D02030", name: "Red" },
    { hex: "#2040c0", name: "Blue" },
  ],
  cells: readonly number[] = [0, 0, 0, 255, 1, 1],
) => ({ palette, cells: packCells(cells) });

export const samplePack = () => ({
  format: "marrowlace.graphic-pack",
  version: 1,
  packId: "spring-logos",
  name: " Spring logos ",
  graphics: [
    { id: "tulip", name: "Tulip", kind: "art", sizes: [{ cols: 3, rows: 2, full: packArt(), simple: packArt() }] },
    {
      id: "team",
      name: "Team",
      kind: "logo",
      sizes: [{ cols: 3, rows: 2, full: packArt(), simple: packArt() }],
      logo: {
        slots: [
          { id: "words", label: "Team name", sizeIndex: 0, x: 0, y: 0, w: 3, h: 2, maxChars: 40, align: "center" },
        ],
      },
    },
  ],
});
