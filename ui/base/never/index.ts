/**
 * The last branch of a switch that handles every member of a union: while
 * a member is left out the call does not compile, so a new tool or kind
 * cannot slip past a switch unnoticed. A value no member matches (data from
 * outside the type system) throws instead of falling through silently.
 */
export function assertNever(value: never, what = "value"): never {
  throw new Error(`Unexpected ${what}: ${JSON.stringify(value)}`);
}
