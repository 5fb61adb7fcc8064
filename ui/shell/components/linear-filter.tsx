// A picture's tone changed in the view without redrawing it: an SVG filter
// that maps each colour channel through one line.
import { useId } from "react";

/** The line a channel goes through: out = slope × in + offset (0..255). */
export interface ChannelLine {
  readonly slope: number;
  readonly offset: number;
}

/**
 * The filter's element and the style that applies it (no filter without a
 * line); the element goes beside the picture the style is put on.
 */
export function useLinearFilter(line: ChannelLine | null, className: string) {
  const id = useId().replace(/:/g, "");
  const element = line && (
    <svg className={className} aria-hidden="true" width="0" height="0">
      <filter id={id}>
        <feComponentTransfer>
          {(["feFuncR", "feFuncG", "feFuncB"] as const).map((Func) => (
            <Func key={Func} type="linear" slope={line.slope} intercept={line.offset / 255} />
          ))}
        </feComponentTransfer>
      </filter>
    </svg>
  );
  return { element, style: { filter: line ? `url(#${id})` : undefined } };
}
