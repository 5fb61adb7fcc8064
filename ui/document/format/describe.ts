/** How a bad value is quoted in messages: short, and never the whole value. */
export function describeValue(value: unknown): string {
  if (value === null) return "null";
  if (Array.isArray(value)) return "an array";
  if (typeof value === "object") return "an object";
  if (typeof value === "string") return JSON.stringify(value.slice(0, 200));
  return String(value).slice(0, 200);
}
