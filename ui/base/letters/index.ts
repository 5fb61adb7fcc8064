/** Spreadsheet-style letters for a 0-based index: A to Z, then AA, AB … ZZ, then AAA. */
export function letterLabel(index: number): string {
  if (!Number.isInteger(index) || index < 0) throw new RangeError(`letterLabel: bad index ${index}`);
  let label = "";
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) label = String.fromCharCode(65 + ((n - 1) % 26)) + label;
  return label;
}
