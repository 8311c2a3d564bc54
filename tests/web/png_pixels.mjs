// The pixels of a screenshot, read from its PNG bytes by pngjs.
import { PNG } from 'pngjs';

// { width, height, at(x, y) -> [r, g, b] }.
export function pngPixels(bytes) {
  const { width, height, data } = PNG.sync.read(bytes);
  const at = (x, y) => {
    const i = (y * width + x) * 4;
    return [data[i], data[i + 1], data[i + 2]];
  };
  return { width, height, at };
}
