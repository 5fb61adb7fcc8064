/** A drawing's SVG text as an image address; drawings are only ever shown through one, never as markup. */
export function svgImageUrl(svg: string): string {
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}
