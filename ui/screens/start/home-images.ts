/** The pictures of the home page's cards, each drawn for this program as an SVG file beside this module. */
export const HOME_IMAGE_NAMES = [
  "crochet",
  "knit",
  "crossstitch",
  "blankgrid",
  "fromphoto",
  "portrait",
  "patternmaker",
] as const;
export type HomeImageName = (typeof HOME_IMAGE_NAMES)[number];
export type HomeImages = Readonly<Record<HomeImageName, string>>;

export class MissingHomeImageError extends Error {
  constructor(readonly image: string) {
    super(`The start screen's picture "${image}" is missing from this build.`);
    this.name = "MissingHomeImageError";
  }
}

/**
 * Matches the bundled files (path to address) to the names the home page
 * draws. A name without its file stops the load with an error naming it,
 * so a lost picture is found when the program is built and started, never
 * as an empty card.
 */
export function homeImagesFrom(files: Readonly<Record<string, string>>): HomeImages {
  const byName = new Map(
    Object.entries(files).map(([path, url]) => [path.replace(/^.*\//, "").replace(/\.svg$/, ""), url]),
  );
  const images = {} as Record<HomeImageName, string>;
  for (const name of HOME_IMAGE_NAMES) {
    const url = byName.get(name);
    if (!url) throw new MissingHomeImageError(name);
    images[name] = url;
  }
  return images;
}

export const HOME_IMAGES: HomeImages = homeImagesFrom(
  import.meta.glob<string>("./images/*.svg", { eager: true, query: "?url", import: "default" }),
);
