import { useEffect, useRef, useState } from "react";

/** An element's inner size, measured at once and followed as it resizes; the same record while it stays. */
export function useBoxSize<E extends HTMLElement>() {
  const element = useRef<E>(null);
  const [box, setBox] = useState<{ readonly width: number; readonly height: number }>({ width: 0, height: 0 });
  useEffect(() => {
    const target = element.current!;
    const measure = () =>
      setBox((was) =>
        was.width === target.clientWidth && was.height === target.clientHeight
          ? was
          : { width: target.clientWidth, height: target.clientHeight },
      );
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(target);
    return () => observer.disconnect();
  }, []);
  return { element, box };
}
