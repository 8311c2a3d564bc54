// The pixels of a screenshot, read from its PNG bytes: the engines' and
// drivers' screenshots are 8-bit, non-interlaced, grey, RGB or RGBA, which
// Node's zlib and the PNG row filters are enough to read.
import zlib from 'node:zlib';

const CHANNELS = { 0: 1, 2: 3, 4: 2, 6: 4 };

// The filter PNG's fourth filter predicts from: the neighbour (left, up,
// up-left) nearest to left + up - upLeft.
function paeth(left, up, upLeft) {
  const p = left + up - upLeft;
  const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
  if (a <= b && a <= c) return left;
  return b <= c ? up : upLeft;
}

// { width, height, at(x, y) -> [r, g, b] }.
export function pngPixels(bytes) {
  let header = null;
  const data = [];
  for (let offset = 8; offset < bytes.length; ) {
    const length = bytes.readUInt32BE(offset);
    const kind = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (kind === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], type: body[9], interlace: body[12] };
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const channels = CHANNELS[header?.type];
  if (!channels || header.depth !== 8 || header.interlace !== 0) {
    throw new Error(`not an 8-bit, non-interlaced grey or RGB PNG: ${JSON.stringify(header)}`);
  }
  const { width, height } = header;
  const filtered = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = filtered[y * (stride + 1)];
    const line = filtered.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = y * stride;
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? pixels[row + i - channels] : 0;
      const up = y > 0 ? pixels[row - stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? pixels[row - stride + i - channels] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      pixels[row + i] = (line[i] + predicted) & 0xff;
    }
  }
  return {
    width,
    height,
    at(x, y) {
      const o = y * stride + x * channels;
      return channels < 3 ? [pixels[o], pixels[o], pixels[o]] : [pixels[o], pixels[o + 1], pixels[o + 2]];
    },
  };
}
