import { random } from "../../document/testing/random";
import { mutate } from "./mutate";

/** Input number `input` of reader `reader`: the same pair always gives the same bytes. */
export const inputFor = (seeds: readonly Uint8Array[], reader: number, input: number): Uint8Array =>
  mutate(seeds, random(Math.imul(input + 1, 0x9e3779b1) ^ Math.imul(reader + 1, 0x85ebca6b)));
